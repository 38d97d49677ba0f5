// The hash-text window's typed text in the three text encodings it offers: UTF-8,
// UTF-16 little-endian and the ANSI code page (Windows-1252 on every platform).
#pragma once

#include <QByteArray>
#include <QString>

enum TextEncoding : int { teUTF8 = 0, teUnicode, teANSI };

// Bytes gets Text in Encoding, without byte-order mark or terminator; EffectiveText is what
// those bytes say. UTF-16 is little-endian. The ANSI code page is Windows-1252 on every
// platform; a character it lacks becomes "?", which EffectiveText then shows.
void TextToBytes(const QString& text, TextEncoding encoding, QByteArray& bytes, QString& effective_text);
// The Windows-1252 halves of the ANSI conversion.
QByteArray EncodeWindows1252(const QString& text);
QString DecodeWindows1252(const QByteArray& bytes);
