// Where the files a checksum file lists are on disk, and why one could not be read. Names
// are bytes from start to end: a name that is not UTF-8 is found byte for byte, and every
// path conversion of the check goes through the functions below.
#pragma once

#include <QByteArray>
#include <QString>

// The folder that relative names of the checksum file at ChecksumFilePath are relative
// to, as bytes: its own folder, or the empty text (the current folder) for a file named
// without a folder and for "-" (standard input).
QByteArray ChecksumFileFolder(const QString& ChecksumFilePath);

// The path of a listed name: an absolute name as it is; a relative one under Folder
// (empty: the current folder), with leading "./" dropped. A name holding "\" that does
// not exist is tried with "/" (files listed on Windows); when that is not there either,
// the name stays as listed so that the failure names it.
QByteArray ResolveListedName(const QByteArray& Name, const QByteArray& Folder);

// A path for the parts of the program that take QString paths, through the lossless
// codec: encoded again (PathToNative), it gives back exactly these bytes.
QString ListedPathToString(const QByteArray& Path);

// Why a listed file could not be read, told the way the system tells it: Missing when
// nothing is there (which --ignore-missing passes over). WorkerText is the worker's own
// message, used when the file opens now and only reading it failed.
struct TListedFileFailure {
  bool Missing = false;
  QString Reason;
};
TListedFileFailure DescribeListedFileFailure(const QByteArray& Path, const QString& WorkerText);
