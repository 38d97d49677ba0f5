#include "mnemonics.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

QChar CaptionMnemonic(const QString& Caption) {
  for (qsizetype I = 0; I + 1 < Caption.size(); ++I) {
    if (Caption[I] != QLatin1Char('&')) continue;
    if (Caption[I + 1] == QLatin1Char('&')) {
      ++I;  // a literal ampersand
      continue;
    }
    if (Caption[I + 1].isLetterOrNumber()) return Caption[I + 1].toLower();
  }
  return {};
}

namespace {

// Positions worth a mnemonic, best first: the initials of the words, then every other
// letter or digit. A literal "&&" is skipped whole.
QList<qsizetype> Candidates(const QString& Caption) {
  QList<qsizetype> Initials;
  QList<qsizetype> Others;
  bool WordStart = true;
  for (qsizetype I = 0; I < Caption.size(); ++I) {
    const QChar C = Caption[I];
    if (C == QLatin1Char('&')) {
      ++I;
      WordStart = false;
      continue;
    }
    if (C.isLetterOrNumber()) {
      (WordStart ? Initials : Others).append(I);
      WordStart = false;
    } else {
      WordStart = C.isSpace() || C == QLatin1Char('(') || C == QLatin1Char('-') || C == QLatin1Char('/');
    }
  }
  return Initials + Others;
}

void AssignToActions(const QList<QAction*>& Actions) {
  QList<QAction*> Items;
  QStringList Captions;
  for (QAction* A : Actions) {
    if (A->isSeparator() || !A->isVisible() || A->text().isEmpty()) continue;
    Items << A;
    Captions << A->text();
  }
  const QStringList Marked = AssignMnemonics(Captions);
  for (qsizetype I = 0; I < Items.size(); ++I)
    if (Items[I]->text() != Marked[I]) Items[I]->setText(Marked[I]);
}

}  // namespace

QStringList AssignMnemonics(const QStringList& Captions) {
  QSet<QChar> Used;
  for (const QString& Caption : Captions)
    if (const QChar M = CaptionMnemonic(Caption); !M.isNull()) Used.insert(M);
  QStringList Result;
  for (const QString& Caption : Captions) {
    QString Marked = Caption;
    if (CaptionMnemonic(Caption).isNull()) {
      for (qsizetype Position : Candidates(Caption)) {
        const QChar Letter = Caption[Position].toLower();
        if (Used.contains(Letter)) continue;
        Used.insert(Letter);
        Marked.insert(Position, QLatin1Char('&'));
        break;
      }
    }
    Result << Marked;
  }
  return Result;
}

void AssignMenuMnemonics(QMenu* Menu) {
  if (!Menu) return;
  AssignToActions(Menu->actions());
  for (QAction* A : Menu->actions())
    if (A->menu() && A->menu() != Menu) AssignMenuMnemonics(A->menu());
}

void AssignMenuBarMnemonics(QMenuBar* Bar) {
  if (!Bar) return;
  AssignToActions(Bar->actions());
  for (QAction* A : Bar->actions()) AssignMenuMnemonics(A->menu());
}
