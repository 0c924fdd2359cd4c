// RID47Evuv, the main window's only view: the header panel that identifies
// the radio and the link, the group line, the left line, and the channel
// grid of the current group. It paints what the document holds, steps
// through the groups with F2, lays itself out by the form's rules, and maps
// the grid's keys and clicks to the channel editor's rules: the in-cell
// editor, cell actions and pickers, F3, the clipboard. Each change is one
// undoable step of the document; a refused one beeps.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "core/app/form_layout.h"
#include "core/editor/cell_edit.h"
#include "core/editor/channel_grid.h"

class ChannelGridModel;
class ChannelGridView;
class QAction;
class QGroupBox;
class QLabel;
class QTableView;

namespace tq47 {
class CTQ47Doc;
class Prompter;
}  // namespace tq47

class RID47Evuv : public QWidget {
    Q_OBJECT
public:
    explicit RID47Evuv(tq47::CTQ47Doc& doc, QWidget* parent = nullptr);

    // The column visibility flags the grid follows (the application's).
    void SetColumnFlags(const tq47::VisibilityFlags* flags) { flags_ = flags; }
    // Who asks the channel copy's question and shows the editor's messages.
    void SetPrompter(tq47::Prompter* prompter) { prompter_ = prompter; }
    // The right button's menu on the grid: the frame's Copy and Paste.
    void SetContextActions(QList<QAction*> actions) { contextActions_ = std::move(actions); }

    // Everything from the document: header values, group and left lines,
    // and the grid of the current group with the cursor on its first cell.
    void Rebuild();
    // F2: the next group that holds channels, then Rebuild.
    void NextGroup();
    // View > Item: flag `flag` is now `shown`; its columns follow at once.
    void ToggleColumns(int flag, bool shown);
    // The header values only (after the COM port or the printer changed).
    void SetLink(int comPort, const QString& printer);
    void UpdateHeader();

    // The help context of the grid's current column.
    int HelpContext() const;

    // The open cell edit, committed to its cell and closed: before F2, a
    // menu command, anything that acts on the grid as a whole.
    void FinishEdit();
    // Edit > Copy and Paste on the grid: the selected cells' texts to the
    // clipboard; the clipboard's text into the current cell.
    void CopyCells();
    void PasteCells();
    // The data came back from an undo step: the grid shows it, the cursor
    // on the channel the step was made on. Given the data as it was before,
    // only the rows that read otherwise are redrawn.
    void ShowRestored(const tq47::RadioData* before = nullptr);
    // The action of the current cell (Space), and the cell's double click.
    void CellAction(bool fromSpace);
    void CellDoubleClicked(const QModelIndex& index);
    QTableView* Grid() const;
    ChannelGridModel* Model() const { return model_; }
    const tq47::ChannelGrid& GridState() const { return state_; }

    QString HeaderValue(int index) const;
    QString GroupLine() const;
    QString LeftLine() const;

signals:
    // Shift+F9: the file data viewer.
    void FileDataRequested();
    // The document's data changed by an edit of the grid.
    void Edited();
    // An edit was refused, with the reason; the user heard a beep.
    void Refused(const QString& why);
    // What the status bar says after an edit: the value kept when it is
    // not the one given, or why the edit was refused.
    void Notice(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildTemplate();
    void ApplyLayout();
    void CursorMoved(const QModelIndex& current);
    bool GridKey(QKeyEvent* event);
    bool CommitCell(int channel, int column, const QString& text);
    // Runs `rule` as one step on the document for the cell and redraws the
    // cells it touches; false (with a beep) when it was refused.
    bool Apply(int channel, int column, const std::function<tq47::EditResult(tq47::RadioData&)>& rule);
    void Refuse(const std::string& why);
    void RunPicker(int channel, int column);
    void UpdateLines();
    const tq47::VisibilityFlags& Flags() const;

    tq47::CTQ47Doc& doc_;
    int comPort_ = 1;
    QString printer_;
    int currentColumn_ = 0;

    QGroupBox* headerFrame_;
    std::array<QLabel*, tq47::kHeaderFields> labels_{};
    std::array<QLabel*, tq47::kHeaderFields> values_{};
    QLabel* groupLine_;
    QLabel* leftLine_;
    QGroupBox* gridFrame_;
    tq47::ChannelGrid state_;
    const tq47::VisibilityFlags* flags_ = nullptr;
    tq47::Prompter* prompter_ = nullptr;
    QList<QAction*> contextActions_;
    ChannelGridView* grid_;
    ChannelGridModel* model_;
    tq47::FormLayout template_;  // the form as first laid out
};
