#pragma once
// Everything that asks the user something or tells the user something goes through
// this interface: the window implements it with real message boxes and dialogs, the
// command line with standard error and fixed answers, and tests with scripted answers.
#include <QString>
#include <optional>

namespace tallora {

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // Modal question with a question icon and the buttons Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& text, const QString& caption) = 0;
    // Modal message with an information icon and an OK button. A detail that is not
    // empty (why it happened, which file) is shown below the text.
    virtual void Inform(const QString& text, const QString& caption, const QString& detail) = 0;
    // Modal error box (critical icon) titled with the application title; a detail as above.
    virtual void ShowError(const QString& text, const QString& title, const QString& detail) = 0;
    // Lets the event loop handle pending events once (repaint, clicks, keys).
    virtual void ProcessEvents() = 0;
    // Wait cursor on and off, while the database works.
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
};

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
public:
    explicit WaitCursor(UserDialogs& dialogs) : dialogs_(dialogs) { dialogs_.BeginWait(); }
    ~WaitCursor() { dialogs_.EndWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    UserDialogs& dialogs_;
};

} // namespace tallora
