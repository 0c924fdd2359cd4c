/*
 * Keeps a line edit in one of two states through editing_. SetEditing switches read-only on or
 * off, installs or removes the input-class validator, and repaints. BeginEditing saves the text
 * for Escape to restore, cuts it to the field's length and selects it; EndEditing leaves editing
 * and emits commitRequested. Key, mouse, focus and enable events all lead into these two. Paste,
 * middle-click and drop all go through InsertFiltered, so the class filter applies however text
 * arrives. painting_ keeps Paint's own palette change from starting another Paint.
 */
#include "ui/settings/field_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QValidator>

#include "core/settings/commit_rules.h"
#include "core/settings/field_colours.h"
#include "ui/base/qt_colours.h"

namespace {

// Typing, pasting and dropping alike: the input class's characters only,
// class 4 in capitals, at most the field's length.
class InputClassValidator : public QValidator {
public:
    InputClassValidator(int inputClass, int maxLength, QObject* parent)
        : QValidator(parent), inputClass_(inputClass), maxLength_(maxLength) {}

    // The whole text is filtered again on each change and always accepted, so input is cleaned
    // rather than rejected. The cursor moves to the filtered length of the text before it: if
    // filtering drops one character before the cursor, pos moves back by one.
    State validate(QString& input, int& pos) const override {
        const std::string before = input.left(pos).toStdString();
        const std::string filteredBefore = tq47::FilterInput(inputClass_, before, maxLength_);
        const std::string all = tq47::FilterInput(inputClass_, input.toStdString(), maxLength_);
        input = QString::fromStdString(all);
        pos = std::min(static_cast<int>(filteredBefore.size()), static_cast<int>(input.size()));
        return Acceptable;
    }

private:
    int inputClass_;
    int maxLength_;
};

// 32767 is QLineEdit's own default maximum, so ShowText lifts any limit that an earlier edit set.
constexpr int kNoLimit = 32767;

}  // namespace

CFieldEdit::CFieldEdit(int inputClass, int maxLength, QWidget* parent)
    : QLineEdit(parent), inputClass_(inputClass), maxLength_(maxLength) {
    setContextMenuPolicy(Qt::NoContextMenu);
    // Starts in display state, which also applies the display colours.
    SetEditing(false);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& now) {
        // textEdited comes only from user edits, not from setText, and is passed on only while
        // editing.
        if (editing_) emit typing(now);
    });
}

void CFieldEdit::ShowText(const QString& text) {
    // The limit is lifted before setText, which would otherwise cut a long printed value.
    setMaxLength(kNoLimit);
    setText(text);
    // Cursor at 0, so a value wider than the field shows its start.
    setCursorPosition(0);
}

void CFieldEdit::SetEditing(bool editing) {
    editing_ = editing;
    setReadOnly(!editing);
    // Each switch into editing gives a new validator owned by the field; null removes filtering in
    // display state.
    setValidator(editing ? new InputClassValidator(inputClass_, maxLength_, this) : nullptr);
    Paint();
}

void CFieldEdit::Paint() {
    // The roles the colours come from are inherited, never set here, so a
    // change of the desktop's palette is followed.
    const QPalette source = palette();
    const tq47::FieldState state = editing_ ? tq47::FieldState::kEditing : tq47::FieldState::kDisplay;
    QPalette p = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const tq47::TextColours colours = tq47::FieldColours(PaletteColoursOf(source, group), state);
        p.setColor(group, QPalette::Base, ToQColor(colours.background));
        p.setColor(group, QPalette::Text, ToQColor(colours.text));
    }
    // A disabled field takes the palette's button colour as its background.
    p.setColor(QPalette::Disabled, QPalette::Base, source.color(QPalette::Disabled, QPalette::Button));
    // painting_ brackets setPalette, so the PaletteChange it raises is not taken by changeEvent
    // for a desktop change.
    painting_ = true;
    setPalette(p);
    painting_ = false;
    update();
}

void CFieldEdit::BeginEditing() {
    saved_ = text();
    // saved_ keeps the full text, so Escape restores even a printed value longer than can be
    // typed; the cut happens before setMaxLength.
    setText(text().left(maxLength_));
    setMaxLength(maxLength_);
    SetEditing(true);
    selectAll();
}

bool CFieldEdit::EndEditing() {
    if (!editing_) return false;
    SetEditing(false);
    emit commitRequested();
    return true;
}

void CFieldEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Consumed either way: Enter in a field never presses OK.
        if (editing_) {
            selectAll();
            EndEditing();
        } else {
            BeginEditing();
        }
        event->accept();
        return;
    }
    // Escape leaves editing without commitRequested; only editingCancelled tells the dialog.
    if (key == Qt::Key_Escape && editing_) {
        setText(saved_);
        SetEditing(false);
        selectAll();
        emit editingCancelled();
        event->accept();
        return;
    }
    // Paste is caught before QLineEdit sees it, so unfiltered clipboard text never goes in; in
    // display state it is swallowed.
    if (event->matches(QKeySequence::Paste)) {
        if (editing_) InsertFiltered(QApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        // In display state Escape is the dialog's: it cancels it.
        event->ignore();
        return;
    }
    const QString typed = event->text();
    if (!editing_ && typed.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Every character outside ASCII is checked as one and the same value above the ASCII
        // range.
        const char c = typed.at(0).unicode() < 0x80 ? static_cast<char>(typed.at(0).unicode()) : '\x80';
        // A character the class refuses neither starts editing nor reaches the field.
        if (tq47::InputClassChar(inputClass_, c) == '\0') {
            event->accept();  // dropped without a sound
            return;
        }
        // BeginEditing selects all, so QLineEdit then replaces the old text with the typed
        // character.
        BeginEditing();
    }
    QLineEdit::keyPressEvent(event);
}

void CFieldEdit::InsertFiltered(const QString& text) {
    // The filter gets 0 for the length; the cut is left to the maxLength set in BeginEditing.
    insert(QString::fromStdString(tq47::FilterInput(inputClass_, text.toStdString(), 0)));
}

void CFieldEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection: the same filter.
    if (event->button() == Qt::MiddleButton) {
        if (editing_) InsertFiltered(QApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CFieldEdit::dropEvent(QDropEvent* event) {
    // Drops are refused in display state and for data that carries no text.
    if (!editing_ || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // The cursor moves to the drop point first, so the filtered text goes in there.
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    InsertFiltered(event->mimeData()->text());
    event->acceptProposedAction();
}

void CFieldEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (editing_) {
        selectAll();
        EndEditing();
    } else {
        BeginEditing();
    }
    event->accept();
}

void CFieldEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving the field ends editing, and with it asks for a commit.
    deselect();
    EndEditing();
}

void CFieldEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // Only palette changes from outside repaint; Paint's own are skipped through painting_.
    if (event->type() == QEvent::PaletteChange && !painting_) Paint();
    // Disabling a field in mid-edit restores saved_ and cancels rather than commits.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && editing_) {
        setText(saved_);
        SetEditing(false);
        emit editingCancelled();
    }
}

CDropCombo::CDropCombo(QWidget* parent) : QComboBox(parent) {}

void CDropCombo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter opens the list instead of reaching the dialog.
        showPopup();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
