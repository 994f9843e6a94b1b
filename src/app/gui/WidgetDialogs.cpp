/*
 * Shows Qt message boxes and file dialogs and hands the user's answer back as a plain value. The
 * boxes and dialogs are modal: each call returns only once the user has closed it, and a cancelled
 * file or folder dialog comes back as nullopt, not as an empty path. The translations are loaded
 * separately and need the application object to exist first.
 */
#include "app/gui/WidgetDialogs.h"

#include "app/gui/FolderPicker.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>

namespace tallora {

bool WidgetDialogs::AskYesNo(const QString& text, const QString& caption)
{
    // Closing the box with Escape counts as No, so only a click on Yes gives true.
    return QMessageBox::question(parent_, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

namespace {

// A modal box with the text as its message and the detail as its informative text.
void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
             const QString& detail)
{
    // parent_ is a QPointer: if the window is already destroyed, the box gets a null parent and
    // opens on its own.
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setInformativeText(detail);
    box.exec();
}

} // namespace

void WidgetDialogs::Inform(const QString& text, const QString& caption, const QString& detail)
{
    ShowBox(parent_, QMessageBox::Information, caption, text, detail);
}

void WidgetDialogs::ShowError(const QString& text, const QString& title, const QString& detail)
{
    ShowBox(parent_, QMessageBox::Critical, title, text, detail);
}

// Slots, such as a button's click, can run inside this call, so the caller's state may have
// changed when it returns.
void WidgetDialogs::ProcessEvents() { QCoreApplication::processEvents(); }

// Qt stacks override cursors, so each BeginWait needs its own EndWait or the wait cursor stays.
void WidgetDialogs::BeginWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void WidgetDialogs::EndWait() { QApplication::restoreOverrideCursor(); }

bool LoadQtTranslations()
{
    // Every text of the program is Portuguese, so Qt's are too, whatever the system's language.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Qt tries the most specific name first: qtbase_pt_BR, then qtbase_pt.
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString WidgetFileDialogs::DatabaseFileFilter()
{
    return QStringLiteral("Banco de dados Firebird (*.fdb *.FDB);;Todos os arquivos (*)");
}

std::optional<QString> WidgetFileDialogs::ChooseFolder(QWidget* parent, const QString& start)
{
    FolderPicker picker(start, parent);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.SelectedFolder();
}

std::optional<QString> WidgetFileDialogs::ChooseFile(QWidget* parent)
{
    const QString file = QFileDialog::getOpenFileName(parent, QStringLiteral("Banco de dados"), QString(),
                                                      DatabaseFileFilter());
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> WidgetFileDialogs::ChooseWorkbook(QWidget* parent)
{
    QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("Exportar planilha"),
                                                QStringLiteral("conferencia.xlsx"),
                                                QStringLiteral("Planilha (*.xlsx)"));
    if (file.isEmpty())
        return std::nullopt;
    // "notas" becomes "notas.xlsx", while "notas.XLSX" stays as typed.
    if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    return file;
}

} // namespace tallora
