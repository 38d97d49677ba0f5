// A ring in the palette's highlight colour drawn around a flat picture button (a hash
// row's Copy, Compare and Select, Rehash, Browse, the toolbars' buttons) while it has the
// focus: such a button otherwise shows the keyboard's place hardly at all.
#pragma once

class QWidget;

// Widget draws the ring from now on whenever it has the focus; its own picture is drawn
// as before, underneath.
void ShowFocusRing(QWidget* widget);
