// Command line of digestor-cli:
//   digestor-cli [--type NAME|Auto] [--compute LIST|all] [--format sfv|sum] [--upper] [--full-path] PATH...
#pragma once

#include "uHashTypes.h"
#include "uVerificationFile.h"

#include <QString>
#include <QStringList>

struct TCliOptions {
  THashType WrittenType = htNone;  // htNone: "Auto"
  THashTypes ComputedTypes;
  TVerifyFormat Format = vfSUM;
  bool UpperCase = false;
  bool FullPath = false;
  QStringList Paths;
};

// Parses the arguments after the program name. False with Error set on bad usage.
bool ParseCliOptions(const QStringList& Arguments, TCliOptions& Options, QString& Error);
QString CliUsageText();
