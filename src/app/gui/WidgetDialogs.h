#pragma once
// The real message boxes, cursor and event loop behind UserDialogs, and the real folder
// and file dialogs behind FileDialogs.
#include "app/gui/MainWindow.h"
#include "app/engine/UserDialogs.h"

#include <QPointer>

namespace tallora {

class WidgetDialogs : public UserDialogs {
public:
    explicit WidgetDialogs(QWidget* parent) : parent_(parent) {}
    bool AskYesNo(const QString& text, const QString& caption) override;
    void Inform(const QString& text, const QString& caption, const QString& detail) override;
    void ShowError(const QString& text, const QString& title, const QString& detail) override;
    void ProcessEvents() override;
    void BeginWait() override;
    void EndWait() override;

private:
    QPointer<QWidget> parent_;
};

// Loads Qt's own Brazilian Portuguese translations (buttons of the message boxes, the file
// dialog) from Qt's translations folder into the application. False when they are not
// installed; the dialogs then speak English.
bool LoadQtTranslations();

class WidgetFileDialogs : public FileDialogs {
public:
    std::optional<QString> ChooseFolder(QWidget* parent, const QString& start) override;
    std::optional<QString> ChooseFile(QWidget* parent) override;
    std::optional<QString> ChooseWorkbook(QWidget* parent) override;
    // The file dialog's filter: Firebird database files first, every file second.
    static QString DatabaseFileFilter();
};

} // namespace tallora
