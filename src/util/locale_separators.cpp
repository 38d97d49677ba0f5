/*
 * Reads the three texts from a default-constructed QLocale and returns them as UTF-8.
 */
#include "locale_separators.h"

#include <QLocale>

NumberSeparators LocaleSeparators() {
  const QLocale locale;
  return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString(),
          locale.negativeSign().toStdString()};
}
