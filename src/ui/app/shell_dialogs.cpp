/*
 * Builds the window program's small dialogs: the password prompt, the COM port configuration,
 * About and Get Started. Each is a QDialog laid out in its constructor, with its buttons tied to
 * accept or reject and a help context attached through AttachHelp. PasswordDialog::Ask runs the
 * prompt modally and returns the typed text, or nullopt on cancel. ConfigurationDialog keeps one
 * radio button and one editable device-path combo per COM port. RefreshPorts fills every combo
 * from the port source, and ComPort and DevicePaths read the choice back once the dialog has
 * closed.
 */
#include "ui/app/shell_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QValidator>

#include "core/app/app_settings.h"
#include "core/app/frame_rules.h"
#include "core/base/spoken_text.h"
#include "core/base/string_table.h"
#include "core/menus/help_contexts.h"
#include "ui/app/icons.h"
#include "ui/base/qt_tr.h"
#include "ui/help/help_window.h"

namespace {

// Each value is added to help::kDialogBase to form its dialog's help context.
constexpr int kPasswordTemplate = 146;
constexpr int kConfigurationTemplate = 174;
constexpr int kGetStartedTemplate = 166;

// Capitals typed into the field become lowercase, as they appear.
class LowercaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Every input is accepted and only its case changes, so the field never rejects a keystroke.
    State validate(QString& input, int&) const override {
        input = input.toLower();
        return Acceptable;
    }
};

// The buttons are created as a child of the dialog, which owns and deletes them.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    TrStandardButtons(box);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

// The TypeWriter hint lets Qt fall back to another monospaced font when Courier New is not
// installed.
QFont CourierNew(int points) {
    QFont font("Courier New", points);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

}  // namespace

PasswordDialog::PasswordDialog(QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this)) {
    setWindowTitle(QTr("Password"));
    edit_->setEchoMode(QLineEdit::Password);
    // The field stands alone: the dialog's title names it.
    edit_->setAccessibleName(windowTitle());
    edit_->setValidator(new LowercaseValidator(edit_));
    // Wide enough for about 28 average characters; the fixed-size layout then holds the dialog at
    // its size hint.
    edit_->setMinimumWidth(edit_->fontMetrics().averageCharWidth() * 28);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(OkCancel(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    AttachHelp(this, tq47::help::kDialogBase + kPasswordTemplate);
}

// The dialog lives on the stack only for this call, so its text is read before it is destroyed.
std::optional<std::string> PasswordDialog::Ask(QWidget* parent) {
    PasswordDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.edit_->text().toStdString();
}

// Wraps the fixed list in a source that returns a copy on each call, so Refresh lists the same
// ports again.
ConfigurationDialog::ConfigurationDialog(int comPort, const Paths& paths, const std::vector<tq47::PortChoice>& ports,
                                         QWidget* parent)
    : ConfigurationDialog(
          comPort, paths, [ports] { return ports; }, parent) {}

ConfigurationDialog::ConfigurationDialog(int comPort, const Paths& paths, PortSource ports, QWidget* parent)
    : QDialog(parent), ports_(std::move(ports)) {
    setWindowTitle(QTr("Configuration"));
    auto* group = new QGroupBox(QTr("COM Port"), this);
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    // Ports are numbered from 1 to kComPortCount, while the arrays and grid rows are zero-based,
    // hence port - 1.
    for (int port = 1; port <= tq47::kComPortCount; ++port) {
        auto* button = new QRadioButton(QTr("COM &%1").arg(port), group);
        auto* box = new QComboBox(group);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // The list names the adapter and its state; the field keeps the device path.
        connect(box, &QComboBox::activated, box,
                [box](int index) { box->setEditText(box->itemData(index).toString()); });
        // The saved path goes into the edit field before any items exist; RefreshPorts later keeps
        // it as the shown text.
        box->setCurrentText(QString::fromStdString(paths[port - 1]));
        box->setMinimumContentsLength(26);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setToolTip(QTr("The serial device of COM%1").arg(port));
        // Named by its COM port; the editable field inside goes by the same name.
        box->setAccessibleName(QString::fromStdString(tq47::SpokenLabel(button->text().toStdString())));
        box->lineEdit()->setAccessibleName(box->accessibleName());
        grid->addWidget(button, port - 1, 0);
        grid->addWidget(box, port - 1, 1);
        buttons_[port - 1] = button;
        paths_[port - 1] = box;
    }
    buttons_[tq47::ClampComPort(comPort) - 1]->setChecked(true);
    // The devices are listed as the dialog opens; Refresh lists them again
    // after a lead was plugged in or a program let go of it.
    RefreshPorts();
    // Created after the first RefreshPorts, which touches only the combos.
    refresh_ = new QPushButton(QTr("&Refresh"), group);
    // Not auto-default, so focusing it does not make Refresh the dialog's default button.
    refresh_->setAutoDefault(false);
    refresh_->setToolTip(QTr("List the serial devices again"));
    connect(refresh_, &QPushButton::clicked, this, &ConfigurationDialog::RefreshPorts);
    // Placed in the row below the last port, in the combo column, aligned right.
    grid->addWidget(refresh_, tq47::kComPortCount, 1, Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QTr("Select COM Port"), this));
    layout->addWidget(group);
    layout->addWidget(OkCancel(this));
    AttachHelp(this, tq47::help::kDialogBase + kConfigurationTemplate);
}

void ConfigurationDialog::RefreshPorts() {
    // With no source, each box gets an empty list, but its shown text is still restored.
    const std::vector<tq47::PortChoice> ports = ports_ ? ports_() : std::vector<tq47::PortChoice>{};
    for (QComboBox* box : paths_) {
        // clear() also empties the edit text, so the shown path is saved before it and restored
        // after it.
        const QString shown = box->currentText();
        box->clear();
        for (const auto& choice : ports) {
            box->addItem(QString::fromStdString(choice.label), QString::fromStdString(choice.path));
            if (!choice.tip.empty()) {
                // A tooltip is stored only when the choice has one, on the item just added.
                box->setItemData(box->count() - 1, QString::fromStdString(choice.tip), Qt::ToolTipRole);
            }
        }
        box->setCurrentText(shown);
    }
}

int ConfigurationDialog::ComPort() const {
    for (int i = 0; i < tq47::kComPortCount; ++i) {
        if (buttons_[i]->isChecked()) return i + 1;
    }
    // Falls back to port 1 when no button is checked.
    return 1;
}

ConfigurationDialog::Paths ConfigurationDialog::DevicePaths() const {
    Paths out;
    for (int i = 0; i < tq47::kComPortCount; ++i) {
        const QComboBox* box = paths_[i];
        // When the text equals a listed label, that item's device path is used; otherwise the
        // typed text is taken as the path. Example: a path typed by hand matches no label, so it
        // is kept as typed, only trimmed.
        const int item = box->findText(box->currentText());
        const QString path = item >= 0 ? box->itemData(item).toString() : box->currentText();
        out[i] = path.trimmed().toStdString();
    }
    return out;
}

// Return and Enter are swallowed so that they do not trigger the default button; OK has to be
// clicked.
void ConfigurationDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QTr("About"));
    auto* icon = new QLabel(this);
    // A 48 by 48 pixel image taken from the application icon.
    icon->setPixmap(AppIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* version = new QLabel(QString::fromStdString(tq47::AboutVersionText()), this);
    version->setFont(CourierNew(24));
    auto* program = new QLabel(QTr("TQ47Win for TR-640"), this);
    program->setFont(CourierNew(10));
    auto* line1 = new QLabel(QTr("Programming software for the TR-640"), this);
    auto* line2 = new QLabel(QTr("Portable Transceiver, VHF and UHF"), this);
    auto* country = new QLabel(QTr("Linux Edition"), this);
    country->setFont(CourierNew(15));

    auto* text = new QVBoxLayout;
    text->addWidget(version);
    text->addWidget(program);
    text->addSpacing(8);
    text->addWidget(line1);
    text->addWidget(line2);
    text->addSpacing(8);
    text->addWidget(country);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    row->addLayout(text, 1);

    // Only an OK button is shown; Escape still rejects through QDialog's own handling.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    TrStandardButtons(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Its help request opens the contents.
    AttachHelp(this, tq47::help::kContents);
}

GetStartedDialog::GetStartedDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QTr("HELP"));
    setWindowIcon(AppIcon());
    auto* edit = new QPlainTextEdit(this);
    edit->setReadOnly(true);
    edit->setAccessibleName(QTr("Get Started"));
    // No wrapping keeps each tab-aligned line whole, so its columns stay in line.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    edit->setFont(fixed);
    const QFontMetrics fm(fixed);
    // The text lines up its columns with tabs of eight characters.
    edit->setTabStopDistance(fm.horizontalAdvance(' ') * 8);
    edit->setPlainText(QString::fromStdString(tq47::PlainText(tq47::GetStartedText())));
    // At least 66 characters wide and 30 lines tall, measured in the fixed font.
    edit->setMinimumSize(fm.horizontalAdvance(QString(66, 'x')), fm.lineSpacing() * 30);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    TrStandardButtons(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    AttachHelp(this, tq47::help::kDialogBase + kGetStartedTemplate);
}
