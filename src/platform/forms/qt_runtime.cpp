#include "platform/forms/qt_runtime.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "platform/forms/file_filter.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/long_message.h"
#include "platform/forms/window_placement.h"

namespace vordan::forms {

namespace {

QString pathToQt(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// The program joins lines with CR LF; Qt's labels break on LF alone.
QString displayText(std::string_view text) {
  QString shown = toQt(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

QString windowTitle(std::string_view title) {
  return toQt(title.empty() ? std::string_view(defaultTitle()) : title);
}

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::OK: break;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButton firstButton(Buttons buttons) {
  switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return QMessageBox::Yes;
    case Buttons::RetryCancel: return QMessageBox::Retry;
    case Buttons::OK:
    case Buttons::OKCancel: break;
  }
  return QMessageBox::Ok;
}

// A box closed without a button (Escape, the window's close button) answers its most
// cautious choice.
Answer answerFor(QMessageBox::StandardButton clicked, Buttons buttons) {
  switch (clicked) {
    case QMessageBox::Ok: return Answer::OK;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Retry: return Answer::Retry;
    default: break;
  }
  switch (buttons) {
    case Buttons::OK: return Answer::OK;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OKCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel: break;
  }
  return Answer::Cancel;
}

// Dialogs centre on the form the user is working in.
QWidget* dialogParent(const std::vector<Form*>& activeForms) {
  for (auto it = activeForms.rbegin(); it != activeForms.rend(); ++it)
    if ((*it)->isVisible()) return *it;
  return QApplication::activeWindow();
}

// The window a form is opened from: the form the user was working in before it.
QWidget* openerOf(const std::vector<Form*>& activeForms, const Form& form) {
  for (auto it = activeForms.rbegin(); it != activeForms.rend(); ++it)
    if (*it != &form && (*it)->isVisible()) return *it;
  QWidget* active = QApplication::activeWindow();
  return active == &form ? nullptr : active;
}

QString dialogStart(const FileDialogRequest& request) {
  return pathToQt(request.initialFolder / request.initialName);
}

using FileDialog = QString (*)(QWidget*, const QString&, const QString&, const QString&,
                               QString*, QFileDialog::Options);

std::string askFile(FileDialog dialog, QWidget* parent, const FileDialogRequest& request) {
  return dialog(parent, toQt(request.title), dialogStart(request),
                toQt(qtFileFilter(request.filter)), nullptr, {})
      .toStdString();
}

}  // namespace

QtRunTime::~QtRunTime() {
  if (hourglass_) QApplication::restoreOverrideCursor();
}

Answer QtRunTime::message(std::string_view text, Buttons buttons, Icon icon,
                          std::string_view title) {
  QMessageBox box(qtIcon(icon), windowTitle(title), breakLongWords(displayText(text)), qtButtons(buttons),
                  dialogParent(activeForms()));
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(firstButton(buttons));
  scrollTextTallerThanScreen(box);
  box.exec();
  return answerFor(box.standardButton(box.clickedButton()), buttons);
}

std::string QtRunTime::input(std::string_view prompt, std::string_view title,
                             std::string_view defaultValue) {
  QInputDialog dialog(dialogParent(activeForms()));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(windowTitle(title));
  dialog.setLabelText(displayText(prompt));
  dialog.setTextValue(toQt(defaultValue));
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.textValue().toStdString();
}

void QtRunTime::doEvents() { QCoreApplication::processEvents(); }

void QtRunTime::waitEvents() {
  // The timer is the event that comes when no other does: the caller tests its condition
  // again at least this often.
  QTimer sveglia;
  sveglia.setSingleShot(true);
  sveglia.start(100);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtRunTime::setHourglass(bool busy) {
  if (busy == hourglass_) return;
  hourglass_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

std::string QtRunTime::openFile(const FileDialogRequest& request) {
  return askFile(&QFileDialog::getOpenFileName, dialogParent(activeForms()), request);
}

std::string QtRunTime::saveFile(const FileDialogRequest& request) {
  return askFile(&QFileDialog::getSaveFileName, dialogParent(activeForms()), request);
}

std::string QtRunTime::browseFolder(std::string_view title) {
  return QFileDialog::getExistingDirectory(dialogParent(activeForms()), toQt(title))
      .toStdString();
}

bool QtRunTime::printerSetup(PrinterSetup& setup) {
  QPrinter printer(QPrinter::HighResolution);
  if (!setup.printer.empty()) printer.setPrinterName(toQt(setup.printer));
  if (!setup.paperSize.empty())
    for (const QPageSize& size : QPrinterInfo(printer).supportedPageSizes())
      if (size.key() == toQt(setup.paperSize)) printer.setPageSize(size);
  if (setup.landscape) printer.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(&printer, dialogParent(activeForms()));
  // A setup, not a print: the printer and its page only.
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
  if (dialog.exec() != QDialog::Accepted) return false;
  setup.printer = printer.printerName().toStdString();
  setup.paperSize = printer.pageLayout().pageSize().key().toStdString();
  setup.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  return true;
}

bool QtRunTime::shellOpen(std::string_view fileOrAddress) {
  const QString target = toQt(fileOrAddress);
  if (target.isEmpty()) return false;
  const QFileInfo local(target);
  if (local.exists()) return QDesktopServices::openUrl(QUrl::fromLocalFile(local.absoluteFilePath()));
  // Anything else must be an address with a scheme (https:, mailto:); a one-letter scheme
  // would be a drive letter of a foreign path, not an address.
  const QUrl address(target, QUrl::StrictMode);
  if (!address.isValid() || address.scheme().size() < 2) return false;
  return QDesktopServices::openUrl(address);
}

bool QtRunTime::showHelp(const std::filesystem::path& helpFile, long context) {
  const QFileInfo file(pathToQt(helpFile));
  if (!file.isFile() || !file.isReadable()) return false;
  // One help window, not modal, kept open beside the forms while the user works; each
  // request brings it forward at its topic. The file is HTML whatever its extension.
  static QPointer<QTextBrowser> window;
  if (!window) {
    window = new QTextBrowser;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("helpWindow"));
    window->setOpenExternalLinks(true);
    window->resize(680, 560);
  }
  QUrl page = QUrl::fromLocalFile(file.absoluteFilePath());
  if (context != 0) page.setFragment(QString::number(context));
  window->setSource(page, QTextDocument::HtmlResource);
  const QString title = window->documentTitle();
  window->setWindowTitle(title.isEmpty() ? file.fileName() : title);
  window->show();
  window->raise();
  window->activateWindow();
  return true;
}

int QtRunTime::runAndWait(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList qtArguments;
  for (const std::string& argument : arguments) qtArguments.push_back(toQt(argument));
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  // QProcess hands the list to the program as it is: no shell splits or expands it.
  process.start(toQt(program), qtArguments);
  if (!process.waitForStarted()) return -1;
  // Short waits between passes of the message loop keep the windows alive meanwhile.
  while (!process.waitForFinished(50)) {
    if (process.state() == QProcess::NotRunning) break;
    doEvents();
  }
  if (process.exitStatus() == QProcess::CrashExit) return -1;
  return process.exitCode();
}

void QtRunTime::runModal(Form& form) {
  if (!form.isLoaded()) return;
  QPointer<Form> shown(&form);
  QEventLoop loop;
  QObject::connect(&form, &Form::unloaded, &loop, &QEventLoop::quit);
  QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
  // Modality only takes effect when the window is shown after it is set.
  const Qt::WindowModality before = form.windowModality();
  if (form.isVisible())
    form.hide();
  else
    placeOverOpener(form, openerOf(activeForms(), form));
  form.setWindowModality(Qt::ApplicationModal);
  form.show();
  form.raise();
  form.activateWindow();
  if (shown && shown->isLoaded()) loop.exec();
  if (shown) shown->setWindowModality(before);
}

void QtRunTime::present(Form& form) {
  // A window already on screen stays where the user has put it.
  if (!form.isVisible()) placeOverOpener(form, openerOf(activeForms(), form));
  form.show();
  form.raise();
  form.activateWindow();
}

}  // namespace vordan::forms
