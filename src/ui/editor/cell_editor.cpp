#include "ui/editor/cell_editor.h"

QValidator::State CellTextValidator::validate(QString& input, int&) const {
    QString filtered;
    filtered.reserve(input.size());
    for (const QChar c : input) {
        const char kept = tq47::FilterChar(mode_, c.unicode());
        if (kept == 0) return Invalid;
        filtered += QLatin1Char(kept);
    }
    input = filtered;
    return Acceptable;
}

CCellEdit::CCellEdit(int channel, int column, QWidget* parent)
    : QLineEdit(parent), channel_(channel), column_(column), mode_(tq47::CellEditMode(column)) {
    setObjectName("cellEdit");
    setMaxLength(tq47::EditTextLimit(mode_));
    setValidator(new CellTextValidator(mode_, this));
    setFrame(false);
    setAlignment(Qt::AlignCenter);
}
