/*
 * Takes pictures of the demo window by driving its controls, found by object name, the way a user
 * would. The work is queued until the event loop runs and then goes through the list kinds, a
 * search, the preview, the label log and the template editor in turn. Each modal dialog is
 * pictured by a timer set just before the click that opens it, because the click does not return
 * until that dialog is closed. A shared `ok` flag records every failed save, and it decides the
 * exit code.
 */
#include "Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Five rounds of event processing, so that the layouts and paints posted while handling earlier
// events are done before the window is grabbed.
void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Prints each written path on standard output and each failure on standard error. A false return
// stops the later steps that test `ok`.
bool save(QWidget& window, const QString& folder, const QString& name) {
  settle();
  const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
  if (window.grab().save(file)) {
    std::printf("%s\n", qPrintable(file));
    return true;
  }
  std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
  return false;
}

// findChild searches the whole tree below `host` and gives null when no child has that name or
// that type, so every caller checks for null.
template <typename W>
W* child(QWidget& host, const char* name) {
  return host.findChild<W*>(QLatin1String(name));
}

}  // namespace

void takeScreenshots(QWidget& host, const QString& folder) {
  // The zero-delay timer lets the caller return and start the event loop, so the work begins once
  // the shown window is running.
  QTimer::singleShot(0, &host, [&host, folder] {
    bool ok = QDir().mkpath(folder);
    auto* kinds = child<QComboBox>(host, "cboLabelType");
    const char* names[] = {"patients", "birthday", "recall", "carriers", "referrals"};
    // Each index k is pictured as "panel-" plus names[k]. The loop stops at the first failed save,
    // and it takes no pictures when the kind combo box is missing.
    for (int k = 0; k < 5 && ok && kinds; ++k) {
      kinds->setCurrentIndex(k);
      ok = save(host, folder, QStringLiteral("panel-%1").arg(QLatin1String(names[k])));
    }
    if (ok && kinds) {
      kinds->setCurrentIndex(0);
      auto* method = child<QComboBox>(host, "cboFindMethod");
      auto* text = child<QLineEdit>(host, "txtFindBy");
      auto* find = child<QPushButton>(host, "cmdPatLabFindNow");
      if (method && text && find) {
        method->setCurrentIndex(1);
        text->setText(QStringLiteral("smith"));
        find->click();
        ok = save(host, folder, QStringLiteral("grid-found"));
      }
      auto* size = child<QComboBox>(host, "cboLabelSize");
      auto* selectAll = child<QPushButton>(host, "cmdSelectAllPatients");
      auto* display = child<QPushButton>(host, "cmdPreview");
      if (ok && size && selectAll && display && size->count() > 1) {
        // count() > 1 guarantees that index 1 exists. An index of 0 or -1 is moved to 1.
        if (size->currentIndex() < 1) size->setCurrentIndex(1);
        selectAll->click();
        // A partly used sheet, so the preview shows the labels passed over.
        if (auto* start = child<QCheckBox>(host, "chkStartingPoint")) start->setChecked(true);
        if (auto* row = child<QLineEdit>(host, "txtStartRow")) row->setText(QStringLiteral("2"));
        if (auto* column = child<QLineEdit>(host, "txtStartCol")) column->setText(QStringLiteral("2"));
        // The preview is modal: it is pictured and closed from inside its own event loop.
        QTimer::singleShot(1500, &host, [&ok, folder] {
          if (QWidget* preview = QApplication::activeModalWidget()) {
            // As the view places it: over the host, within the screen.
            preview->resize(preview->size().boundedTo(QSize(1100, 800)));
            // Saving comes before `&& ok` so the picture is taken even after an earlier failure.
            ok = save(*preview, folder, QStringLiteral("preview")) && ok;
            preview->close();
          }
        });
        display->click();
      }
      // The label log, on the patient the list has picked.
      if (auto* history = child<QPushButton>(host, "cmdLabelHistory"); ok && history) {
        QTimer::singleShot(800, &host, [&ok, folder] {
          if (QWidget* dialog = QApplication::activeModalWidget()) {
            ok = save(*dialog, folder, QStringLiteral("label-history")) && ok;
            dialog->close();
          }
        });
        history->click();
      }
      // The template editor on the patients' template, a field being looked for, a misspelt one marked.
      auto* custom = child<QCheckBox>(host, "chkCustom");
      auto* edit = child<QPushButton>(host, "cmdEditTemplate");
      if (ok && custom && edit) {
        custom->setChecked(true);
        // If no editor is up after 1.5 s, nothing is pictured and `ok` is left as it was.
        QTimer::singleShot(1500, &host, [&ok, folder] {
          QWidget* editor = QApplication::activeModalWidget();
          if (!editor) return;
          if (auto* body = editor->findChild<QTextEdit*>(QStringLiteral("rtfTemplate"))) {
            QTextCursor end(body->document());
            end.movePosition(QTextCursor::End);
            // The text is added at the end, so the template's own text stays as it was.
            end.insertText(QStringLiteral(" [Adress1]"));
          }
          if (auto* fieldFind = editor->findChild<QLineEdit*>(QStringLiteral("txtFindField")))
            fieldFind->setText(QStringLiteral("carrier"));
          // The editor is the timer's context, so the shot is dropped if the editor is gone. The
          // 800 ms give the marking and the field search time to show.
          QTimer::singleShot(800, editor, [&ok, folder, editor] {
            ok = save(*editor, folder, QStringLiteral("template-editor")) && ok;
            if (auto* body = editor->findChild<QTextEdit*>(QStringLiteral("rtfTemplate")))
              body->document()->setModified(false);
            editor->close();
          });
        });
        edit->click();
      }
    }
    // Exits 1 only when the folder could not be made or a picture could not be saved; otherwise it
    // exits 0.
    QApplication::exit(ok ? 0 : 1);
  });
}
