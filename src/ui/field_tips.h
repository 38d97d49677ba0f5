// A read-only line too narrow for its text (a SHA-512 digest, a long path) offers the whole
// text as its tooltip; a line that shows all of it has none.
#pragma once

class QLineEdit;

// Keeps Edit's tooltip current as its text and width change.
void ShowFullTextAsToolTip(QLineEdit* edit);
// True when Edit's whole text fits in the room the field gives it.
bool LineEditShowsAllText(const QLineEdit& edit);
// The width at which Edit shows Characters digits of its font whole.
int LineEditWidthForDigits(const QLineEdit& edit, int characters);
