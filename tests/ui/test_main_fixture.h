// A run of the real program for the main-window tests: the start-up sequence with the
// program folder (and so the settings folder) in a temporary folder, every modal flow
// answered by hooks, and the status bar's texts recorded in the order they appear.
#pragma once

#include "app_windows.h"
#include "desktop.h"
#include "dialog_hooks.h"
#include "main_window.h"
#include "message_box.h"
#include "save_log_dialog.h"
#include "startup.h"
#include "status_panels.h"
#include "storage.h"
#include "window_actions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AppFolder.isValid());
    ASSERT_TRUE(DataFolder.isValid());
    SetAppFolder(AppFolder.path() + QLatin1Char('/'));
    SetMessageBoxHook([this](const MessageBoxRequest& Request) {
      Boxes.push_back(Request);
      return BoxAnswer;
    });
    SetShellOpenHandler([this](const QUrl& Url) {
      Opened.push_back(Url);
      return true;
    });
    SetFileChooserHook([this](const FileChooserRequest& Request) {
      Choosers.push_back(Request);
      return ChooserAnswer;
    });
    SetModalHook([this](QDialog& Dialog) { return ModalAnswer ? ModalAnswer(Dialog) : int(QDialog::Rejected); });
  }

  void TearDown() override {
    if (Session) EndSession();
    SetModalHook({});
    SetFileChooserHook({});
    SetShellOpenHandler({});
    SetMessageBoxHook({});
    SetAppFolder(QString());
  }

  void StartSession(const QStringList& Arguments = {}) {
    Session = std::make_unique<DigestorSession>();
    Session->Start(Arguments);
    Main = AppWindows().main;
    ASSERT_NE(Main, nullptr);
    QObject::connect(Main->StatusBar(), &StatusPanels::panelTextChanged, [this](int Panel, const QString& Text) {
      PanelHistory[static_cast<size_t>(Panel)].push_back(Text);
    });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  }

  void EndSession() {
    if (Main) Main->close();
    Session->Finish();
    Session.reset();
    Main = nullptr;
  }

  // A file in the data folder (sub-folders created as needed).
  QString MakeFile(const QString& Name, const QByteArray& Content) {
    const QString Path = DataFolder.filePath(Name);
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile F(Path);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Content);
    return Path;
  }
  // A file of Size bytes that reads quickly but hashes slowly enough to be caught busy.
  QString MakeSparseFile(const QString& Name, qint64 Size) {
    const QString Path = DataFolder.filePath(Name);
    QFile F(Path);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    EXPECT_TRUE(F.resize(Size));
    return Path;
  }

  template <typename F>
  bool WaitFor(F Predicate, int TimeoutMs = 20000) {
    return QTest::qWaitFor(Predicate, TimeoutMs);
  }
  // Every path is queued, the worker has gone idle and the window says so.
  bool WaitUntilFinished(int Logged, int TimeoutMs = 20000) {
    return WaitFor(
        [&] {
          return !Main->AddingPaths() && Main->Queue().Count() == 0 && Main->FileLog().Count() == Logged &&
                 !Main->Worker()->Active() && Main->StatusText() == QLatin1String("Finished");
        },
        TimeoutMs);
  }

  QLineEdit* Edit(const char* Name) const { return Main->findChild<QLineEdit*>(QLatin1String(Name)); }
  QCheckBox* Box(const char* Name) const { return Main->findChild<QCheckBox*>(QLatin1String(Name)); }
  QString Panel(int Index) const { return Main->StatusBar()->PanelText(Index); }
  const std::vector<QString>& History(int Panel) const { return PanelHistory[static_cast<size_t>(Panel)]; }

  // Drops Paths on the window as the desktop would, with the keys held during the drop.
  void Drop(const QStringList& Paths, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QList<QUrl> Urls;
    for (const QString& P : Paths) Urls << QUrl::fromLocalFile(P);
    QMimeData Data;
    Data.setUrls(Urls);
    const QPoint At = Main->rect().center();
    QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::NoButton, Modifiers);
    QCoreApplication::sendEvent(Main, &Enter);
    ASSERT_TRUE(Enter.isAccepted());
    QDropEvent DropEvent(QPointF(At), Qt::CopyAction, &Data, Qt::NoButton, Modifiers);
    QCoreApplication::sendEvent(Main, &DropEvent);
  }

  void SelectOnly(std::initializer_list<HashType> Types) { Main->SetSelectedHashTypes(HashTypeSet(Types)); }

  QTemporaryDir AppFolder;
  QTemporaryDir DataFolder;
  std::unique_ptr<DigestorSession> Session;
  MainWindow* Main = nullptr;
  std::vector<MessageBoxRequest> Boxes;
  QMessageBox::StandardButton BoxAnswer = QMessageBox::Ok;  // every message box's answer
  std::vector<QUrl> Opened;
  std::vector<FileChooserRequest> Choosers;
  QStringList ChooserAnswer;
  std::function<int(QDialog&)> ModalAnswer;
  std::array<std::vector<QString>, StatusPanels::kPanelCount> PanelHistory;
};

// Main-window tests that save the log through the save-log dialog.
class SaveLogTest : public MainWindowTest {
 protected:
  // Fills the save-log dialog as a person would and presses Save.
  void AnswerSaveLog(const QString& Format, const QString& HashType, SaveLogNames Names, const QString& Target) {
    ModalAnswer = [=](QDialog& Dialog) {
      EXPECT_EQ(Dialog.objectName(), QStringLiteral("FormSaveLog"));
      auto* Formats = Dialog.findChild<QComboBox*>(QStringLiteral("ComboBox_FileFormat"));
      auto* Types = Dialog.findChild<QComboBox*>(QStringLiteral("ComboBox_HashType"));
      Formats->setCurrentIndex(Formats->findText(Format));
      Types->setCurrentIndex(Types->findText(HashType));
      Dialog
          .findChild<QRadioButton*>(Names == lnFullPaths   ? QStringLiteral("RadioButton_UseFilePath")
                                    : Names == lnNamesOnly ? QStringLiteral("RadioButton_UseFileNameOnly")
                                                           : QStringLiteral("RadioButton_UseRelativePath"))
          ->setChecked(true);
      auto* Path = Dialog.findChild<QLineEdit*>(QStringLiteral("Edit_TargetPath"));
      Path->setText(Target);
      QTest::mouseClick(Dialog.findChild<QPushButton*>(QStringLiteral("BitBtn_Save")), Qt::LeftButton);
      return Dialog.result();
    };
  }
};
