/*
 * Lets the user pick a folder from a directory tree or type its path, and creates a missing one
 * after asking. The path line holds the dialog's answer: moving in the tree writes to it, and
 * SelectedFolder reads it back. OK goes through accept(), which closes the dialog once the path
 * names an existing or newly made folder and otherwise leaves it open for another try.
 */
#include "app/FolderPicker.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tallora {

FolderPicker::FolderPicker(const QString& start, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Directory"));
    setObjectName(QStringLiteral("SelectDirectory"));
    resize(420, 380);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The model loads and watches nothing until it is given a root path.
    model_->setRootPath(QDir::rootPath());

    tree_ = new QTreeView(this);
    tree_->setModel(model_);
    // Column 0, the name, stays; the model's other columns describe files.
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->setHeaderHidden(true);

    path_ = new QLineEdit(QDir::toNativeSeparators(start), this);
    path_->setObjectName(QStringLiteral("FolderPath"));

    // A start folder that does not exist gives an invalid index: the tree then has no selection,
    // but the path line still shows the text.
    const QModelIndex startIndex = model_->index(start);
    if (startIndex.isValid()) {
        tree_->setCurrentIndex(startIndex);
        tree_->scrollTo(startIndex);
    }
    // Connected after the start folder is selected, so that selection does not rewrite the start
    // path. It must also follow setModel, which creates the selection model used here.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { path_->setText(model_->filePath(current)); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                         this);
    connect(buttons, &QDialogButtonBox::accepted, this, &FolderPicker::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FolderPicker::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("Choose the folder that holds the invoice XML files, or type "
                                                "its path. A folder that does not exist yet is created after "
                                                "you confirm. (Help context %1)")
                                     .arg(HelpContext));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    layout->addWidget(path_);
    layout->addWidget(buttons);
}

// Typed separators become forward slashes and redundant parts go: "a//b/../c" gives "a/c". An
// empty line stays empty, which accept() tests.
QString FolderPicker::SelectedFolder() const { return QDir::cleanPath(QDir::fromNativeSeparators(path_->text())); }

void FolderPicker::accept()
{
    const QString folder = SelectedFolder();
    if (folder.isEmpty())
        return;
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return;
    if (!info.exists()) {
        if (QMessageBox::question(this, QStringLiteral("Confirm"), CreatePrompt(),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // mkpath also creates the missing parent folders.
        if (!QDir().mkpath(folder)) {
            QMessageBox::warning(this, windowTitle(), QStringLiteral("Unable to create directory %1.").arg(folder));
            return;
        }
    }
    QDialog::accept();
}

} // namespace tallora
