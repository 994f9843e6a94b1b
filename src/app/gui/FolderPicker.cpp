/*
 * Lets the user choose a folder from a tree or type its path; the path field holds the answer, and
 * the tree only writes to it. The file system model loads in the background, so reveal_ is run
 * again as folders arrive, until the start folder can be selected. accept() closes the dialog only
 * when the folder exists or has just been created.
 */
#include "app/gui/FolderPicker.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace tallora {

FolderPicker::FolderPicker(const QString& start, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Title());
    setObjectName(QStringLiteral("SelectDirectory"));
    resize(420, 380);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());

    tree_ = new QTreeView(this);
    tree_->setModel(model_);
    // Only the name column is of use for choosing a folder; the model's others are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->setHeaderHidden(true);

    path_ = new QLineEdit(QDir::toNativeSeparators(start), this);
    path_->setObjectName(QStringLiteral("FolderPath"));

    // The model reads folders in the background: each time one of the start folder's
    // parents has been read, the start folder is shown again and selected.
    const QString startFolder = QDir::cleanPath(start);
    reveal_ = [this, startFolder](const QString& loaded) {
        // Only folders on the way to the start folder matter: for /dados/notas, loading /dados
        // passes and loading /usr is ignored.
        if (!startFolder.startsWith(QDir::cleanPath(loaded)))
            return;
        const QModelIndex index = model_->index(startFolder);
        if (!index.isValid())
            return;
        // The start folder's row can be seen only when each folder above it is expanded.
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            tree_->expand(parent);
        tree_->setCurrentIndex(index);
        tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        // Selecting the row has just written the model's path, with forward slashes, into the
        // field; this puts the platform's separators back.
        path_->setText(QDir::toNativeSeparators(startFolder));
    };
    connect(model_, &QFileSystemModel::directoryLoaded, this, reveal_);
    // Folders read later move the rows: keep the start folder in view until the user
    // picks another one.
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this, startFolder] {
        if (tree_->currentIndex() == model_->index(startFolder))
            tree_->scrollTo(tree_->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { path_->setText(model_->filePath(current)); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &FolderPicker::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FolderPicker::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    layout->addWidget(path_);
    layout->addWidget(buttons);
}

void FolderPicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Scrolling needs the laid-out tree: reveal the start folder once the dialog shows.
    QTimer::singleShot(0, this, [this] { reveal_(QDir::rootPath()); });
}

// Taken from the field, not from the tree, so a typed path counts. It is normalized:
// /dados//notas/ becomes /dados/notas.
QString FolderPicker::SelectedFolder() const { return QDir::cleanPath(QDir::fromNativeSeparators(path_->text())); }

// Each early return leaves the dialog open with the path as typed, so the user can correct it.
void FolderPicker::accept()
{
    const QString folder = SelectedFolder();
    if (folder.isEmpty())
        return;
    const QFileInfo info(folder);
    // The name belongs to a file, so it can neither be chosen nor created as a folder.
    if (info.exists() && !info.isDir())
        return;
    if (!info.exists()) {
        if (QMessageBox::question(this, QStringLiteral("Confirmar"), CreatePrompt(),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // mkpath also creates the parent folders that are missing.
        if (!QDir().mkpath(folder)) {
            QMessageBox::warning(this, windowTitle(), QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(folder)));
            return;
        }
    }
    QDialog::accept();
}

} // namespace tallora
