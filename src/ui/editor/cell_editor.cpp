#include "ui/editor/cell_editor.h"

#include <QKeyEvent>

QValidator::State CellTextValidator::validate(QString& input, int&) const {
    QString filtered;
    filtered.reserve(input.size());
    for (const QChar c : input) {
        const char kept = tq47::FilterChar(mode_, c.unicode());
        if (kept == 0) return Invalid;
        filtered += QLatin1Char(kept);
    }
    // Pasted or composed lower case shows as upper case too.
    if (filtered != input) input = filtered;
    return Acceptable;
}

FilteredLineEdit::FilteredLineEdit(tq47::EditMode mode, QWidget* parent) : QLineEdit(parent), mode_(mode) {
    setMaxLength(tq47::EditTextLimit(mode_));
    setValidator(new CellTextValidator(mode_, this));
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* event) {
    // A typed letter goes in as its upper case, so the validator has
    // nothing to change (a change there would reset the edit's history).
    const QString text = event->text();
    if (mode_ == tq47::EditMode::kTag && text.size() == 1 && text.at(0).isLower()) {
        QKeyEvent upper(event->type(), event->key(), event->modifiers(), text.toUpper(), event->isAutoRepeat(),
                        static_cast<quint16>(event->count()));
        QLineEdit::keyPressEvent(&upper);
        event->setAccepted(upper.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

CCellEdit::CCellEdit(int channel, int column, QWidget* parent)
    : FilteredLineEdit(tq47::CellEditMode(column), parent), channel_(channel), column_(column) {
    setObjectName("cellEdit");
    setFrame(false);
    setAlignment(Qt::AlignCenter);
}

void CCellEdit::keyPressEvent(QKeyEvent* event) {
    FilteredLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) event->accept();
}
