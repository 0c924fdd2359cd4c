// CCellEdit, the in-cell editor of the channel grid: a line edit laid over a
// TAG, Receive or Transmit cell. It keeps the cell it was opened for, so the
// commit goes there whatever the grid does meanwhile, and it takes text only
// through the core's character filter: typed, pasted and composed text alike.
#pragma once

#include <QLineEdit>
#include <QValidator>

#include "core/editor/cell_edit.h"

// Every character through the filter of the mode (the tag filter upper-cases
// letters); any character refused refuses the whole change, so a refused key
// is dropped and a paste holding one does nothing.
class CellTextValidator : public QValidator {
    Q_OBJECT
public:
    CellTextValidator(tq47::EditMode mode, QObject* parent) : QValidator(parent), mode_(mode) {}
    State validate(QString& input, int& pos) const override;

private:
    tq47::EditMode mode_;
};

// A line edit that takes text only through the filter of a mode, and shows
// typed letters of a tag in upper case at once.
class FilteredLineEdit : public QLineEdit {
    Q_OBJECT
public:
    FilteredLineEdit(tq47::EditMode mode, QWidget* parent);
    tq47::EditMode Mode() const { return mode_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    tq47::EditMode mode_;
};

class CCellEdit : public FilteredLineEdit {
    Q_OBJECT
public:
    CCellEdit(int channel, int column, QWidget* parent);

    int Channel() const { return channel_; }
    int Column() const { return column_; }

protected:
    // Enter ends the edit here; it goes no further to open another.
    void keyPressEvent(QKeyEvent* event) override;

private:
    int channel_;
    int column_;
};
