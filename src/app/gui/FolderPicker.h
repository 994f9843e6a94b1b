#pragma once
// The folder picker: a tree of folders and a path field, titled "Selecionar pasta".
// Confirming a folder that does not exist asks whether to create it, and creates it
// when the user agrees.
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

    static QString Title() { return QStringLiteral("Selecionar pasta"); }
    static QString CreatePrompt() { return QStringLiteral("A pasta indicada não existe. Deseja criá-la?"); }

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
