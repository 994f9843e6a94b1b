#pragma once
// The folder picker: a tree of folders and a path field, titled "Select Directory".
// Confirming a folder that does not exist asks whether to create it, and creates it
// when the user agrees; a Help button explains the dialog.
#include <QDialog>

#include <functional>

class QLineEdit;
class QTreeView;
class QFileSystemModel;

namespace tallora {

class FolderPicker : public QDialog {
    Q_OBJECT
public:
    FolderPicker(const QString& start, QWidget* parent = nullptr);
    QString SelectedFolder() const;

    // The help context of the dialog, shown by its Help button.
    static constexpr int HelpContext = 1000;
    static QString CreatePrompt() { return QStringLiteral("The specified directory does not exist. Create it?"); }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void(const QString&)> reveal_;
    QLineEdit* path_;
    QTreeView* tree_;
    QFileSystemModel* model_;
};

} // namespace tallora
