// The look-ups the checksum list reader and the check take from parts of the program
// that still speak Qt (the translation table, the algorithm table, the digests of a
// THashList, the kind of a path), in standard types. Text is UTF-8, names and paths are
// the system's bytes. Only checksum_adapters.cpp meets Qt.
#pragma once

#include "uHashTypes.h"

#include <initializer_list>
#include <string>
#include <string_view>

struct TChecksumAlgorithm;
struct TChecksumNameMatch;
class THashList;

// The reader's messages, translated.
std::string EmptyListText();
std::string NoProperLinesText();
std::string ImproperLineText();
std::string UnsupportedTypeText(const std::string& algorithm);
std::string WrongLengthText(THashType type, int digits, int expected);
std::string UnknownLengthText(int digits);
std::string TypeConflictText(const std::string& tag, THashType forced);

// The algorithm a tag names (ASCII case ignored), nullptr for none.
const TChecksumAlgorithm* FindAlgorithmByTag(std::string_view tag);
// What a checksum list's name (or path) tells about its type.
TChecksumNameMatch MatchListName(const std::string& file_name);

// Expected (lower- or upper-case hex) equals the digest of Type in Digests, or its other
// variant when Alternate (THashList::AlternateDigest).
bool DigestMatches(const THashList& digests, THashType type, const std::string& expected, bool alternate);

// A printable character (Unicode's view, as QChar::isPrint): none of the "Other" categories.
bool IsPrintableCharacter(char32_t code);

// The kind of what Path names, following symbolic links (GetPathKind).
enum class ListedPathKind { kMissing, kFile, kFolder, kOther, kUnreachable };
ListedPathKind KindOfPath(const std::string& path, int* error);
