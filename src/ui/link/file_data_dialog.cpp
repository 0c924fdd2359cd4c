/*
 * Shows the data image as a table of bytes. FileDataTableModel serves cell text, owner text and
 * headers from the dialog's data_, and hands typed text back to it. FileDataDelegate gives each
 * cell a small line editor, and FileDataView decides when one opens: only when editing is allowed,
 * on a double click, Enter or a character the core accepts as a start. CFileDataDlg wires these
 * together with a status line that follows the current cell. FileDataViewer::Run stores the
 * document into its image, runs the dialog, and on OK applies the dialog's image.
 */
#include "ui/link/file_data_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/base/spoken_text.h"
#include "core/document/document.h"
#include "core/menus/help_contexts.h"
#include "ui/base/qt_text.h"
#include "ui/base/qt_tr.h"
#include "ui/help/help_window.h"

namespace {

constexpr int kFileDataTemplate = 170;

}  // namespace

// A flat table: only the root has children, in a fixed kFileDataRows by kFileDataColumns grid.
int FileDataTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : tq47::kFileDataRows; }

int FileDataTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : tq47::kFileDataColumns;
}

QVariant FileDataTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    // Display and edit text both come from CellText, so an opened editor starts from the text
    // shown.
    case Qt::EditRole: return Q(data_.CellText(index.row(), index.column()));
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::StatusTipRole:
    // The status tip and the accessible description carry the same text as the status line under
    // the table.
    case Qt::AccessibleDescriptionRole: return Q(data_.StatusText(index.row(), index.column()));
    default: return {};
    }
}

QVariant FileDataTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    // Column headers come from FileDataColumnLabel and row headers from FileDataAddressLabel, each
    // by section.
    return Q(orientation == Qt::Horizontal ? tq47::FileDataColumnLabel(section) : tq47::FileDataAddressLabel(section));
}

Qt::ItemFlags FileDataTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Cells are always selectable but editable only while data_ reports Editable().
    if (data_.Editable()) f |= Qt::ItemIsEditable;
    return f;
}

bool FileDataTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // The core judges the typed text: a changed byte repaints the cell, an unchanged one is
    // accepted quietly, and a refusal beeps and repaints so the old byte shows again.
    switch (data_.SetCellText(index.row(), index.column(), value.toString().toStdString())) {
    case tq47::ByteEdit::kValue: emit dataChanged(index, index); return true;
    case tq47::ByteEdit::kNoChange: return true;
    case tq47::ByteEdit::kRefused: break;
    }
    QApplication::beep();
    emit dataChanged(index, index);  // the cell shows its byte again
    return false;
}

QWidget* FileDataDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName("byteEdit");
    // The byte it edits: its address row and column.
    const QAbstractItemModel* model = index.model();
    // The spoken name joins the row's address label and the column label, read back from the
    // model's headers.
    edit->setAccessibleName(
        Q(tq47::SpokenName(model->headerData(index.row(), Qt::Vertical).toString().toStdString(),
                           model->headerData(index.column(), Qt::Horizontal).toString().toStdString())));
    // At most two characters, the length of a cell's text.
    edit->setMaxLength(2);
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

void FileDataDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    // Filled once, when it opens: the view refreshes open editors on layout
    // changes, which must not take back what is being typed.
    if (edit->property("filled").toBool()) return;
    edit->setProperty("filled", true);
    // A start text set by the view's keyPressEvent replaces the byte with the cursor after it, and
    // it is used only once; without one, the byte's text is shown all selected so typing replaces
    // it.
    if (!startText_.isEmpty()) {
        edit->setText(startText_);
        edit->end(false);
        startText_.clear();
        return;
    }
    edit->setText(index.data(Qt::EditRole).toString());
    edit->selectAll();
}

FileDataView::FileDataView(FileDataDelegate* delegate, bool editable, QWidget* parent)
    : QTableView(parent), delegate_(delegate), editable_(editable) {
    setItemDelegate(delegate_);
    // Outside maintenance mode nothing opens an editor; inside it a double
    // click does, and Enter and typed digits through keyPressEvent.
    setEditTriggers(editable_ ? QAbstractItemView::DoubleClicked : QAbstractItemView::NoEditTriggers);
}

void FileDataView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // Ctrl, Alt or Meta make a key not plain; such keys pass to QTableView untouched.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        // Enter on the table never reaches the dialog's buttons.
        if (editable_ && current.isValid() && state() != EditingState) edit(current, AllEditTriggers, nullptr);
        return;
    }
    if (editable_ && current.isValid() && state() != EditingState) {
        const QString text = event->text();
        // Only a single printable character can open an editor.
        if (plain && text.size() == 1 && text.at(0).isPrint()) {
            // The core maps the typed character to the one an editor starts with, or to 0 when
            // that character cannot start one.
            const char start = tq47::FileDataStartChar(text.at(0).toLatin1());
            if (start) {
                delegate_->SetStartText(QString(QLatin1Char(start)));
                edit(current, AllEditTriggers, nullptr);
                // The view selects an opened editor's text; a typed digit
                // goes on after it instead.
                if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) editor->end(false);
                // The start text is cleared again whether or not setEditorData took it, so a later
                // double click does not reuse it.
                delegate_->SetStartText({});
            }
            return;  // any other character is dropped
        }
    }
    QTableView::keyPressEvent(event);
}

CFileDataDlg::CFileDataDlg(const tq47::RadioImage& image, bool maintenance, QWidget* parent)
    : QDialog(parent), data_(image, maintenance) {
    setWindowTitle(QTr("File Data"));
    setObjectName("fileDataDialog");
    auto* delegate = new FileDataDelegate(this);
    model_ = new FileDataTableModel(data_, this);
    table_ = new FileDataView(delegate, maintenance, this);
    table_->setObjectName("fileDataTable");
    table_->setAccessibleName(windowTitle());
    table_->setModel(model_);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    table_->setFont(fixed);
    table_->horizontalHeader()->setFont(fixed);
    table_->verticalHeader()->setFont(fixed);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Column widths of 400 twips, the address column 1000 (twips / 15 pixels).
    const QFontMetrics fm(fixed);
    // 400 / 15 is 26 pixels in integer division; the cell is that wide or as wide as "00" plus 10,
    // whichever is larger.
    const int cell = std::max(400 / 15, fm.horizontalAdvance(QStringLiteral("00")) + 10);
    table_->horizontalHeader()->setDefaultSectionSize(cell);
    // 1000 / 15 gives 66 pixels, unless the sample address text plus 12 is wider.
    table_->verticalHeader()->setMinimumWidth(std::max(1000 / 15, fm.horizontalAdvance(QStringLiteral("1f7f0h")) + 12));
    table_->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);

    status_ = new QLabel(this);
    status_->setObjectName("fileDataStatus");
    // Two lines for the owner text, wrapped: the dialog keeps its size
    // whatever the cell under the cursor is.
    status_->setWordWrap(true);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Fixed at two lines plus 2 pixels, with its width ignored, so long text wraps instead of
    // widening the dialog.
    status_->setFixedHeight(2 * status_->fontMetrics().lineSpacing() + 2);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    if (maintenance) {
        // Only in maintenance mode does the core's warning sit between the table and the status
        // line.
        warning_ = new QLabel(Q(tq47::FileDataRebuiltWarning()), this);
        warning_->setObjectName("fileDataWarning");
        warning_->setWordWrap(true);
        layout->addWidget(warning_);
    }
    layout->addWidget(status_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    TrStandardButtons(buttons);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // Enter belongs to the table: only the OK button itself, clicked or
    // focused with Enter, ends with OK.
    for (QAbstractButton* b : buttons->buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(b)) {
            push->setAutoDefault(push == ok_);
            push->setDefault(false);
        }
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        status_->setText(Q(data_.StatusText(current.row(), current.column())));
    });
    // Setting the first cell as current fires currentChanged once, so the status line is filled
    // when the dialog opens.
    table_->setCurrentIndex(model_->index(0, 0));
    // F1: the viewer's topic (template 170).
    AttachHelp(this, tq47::help::kDialogBase + kFileDataTemplate);
    // Address column, sixteen cells, the scroll bar and 40 pixels of margin: with a 26-pixel cell
    // and a 66-pixel address column, that is 66 + 416 + the scroll bar + 40.
    const int width =
        table_->verticalHeader()->minimumWidth() + 16 * cell + table_->verticalScrollBar()->sizeHint().width() + 40;
    resize(width, 560);
}

bool FileDataViewer::Run() {
    // The document is stored into its image first, so the dialog starts from the image after that
    // store.
    tq47::StoreAllToImage(doc_.Data());
    CFileDataDlg dialog(doc_.Data().image, maintenance_, parent_);
    // Cancel returns false and changes nothing; on OK the result is whatever ApplyFileData
    // returns.
    if (dialog.exec() != QDialog::Accepted) return false;
    return tq47::ApplyFileData(doc_, dialog.Image());
}
