// RID47Evuv, the main window's only view: the header panel that identifies
// the radio and the link, the group line, the left line, and the channel
// grid of the current group. It paints what the document holds, steps
// through the groups with F2 and lays itself out by the form's rules.
#pragma once

#include <QWidget>
#include <array>

#include "core/app/form_layout.h"
#include "core/editor/channel_grid.h"

class ChannelGridModel;
class ChannelGridView;
class QGroupBox;
class QLabel;
class QTableView;

namespace tq47 {
class CTQ47Doc;
}

class RID47Evuv : public QWidget {
    Q_OBJECT
public:
    explicit RID47Evuv(tq47::CTQ47Doc& doc, QWidget* parent = nullptr);

    // The column visibility flags the grid follows (the application's).
    void SetColumnFlags(const tq47::VisibilityFlags* flags) { flags_ = flags; }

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
    QTableView* Grid() const;
    ChannelGridModel* Model() const { return model_; }
    const tq47::ChannelGrid& GridState() const { return state_; }

    QString HeaderValue(int index) const;
    QString GroupLine() const;
    QString LeftLine() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildTemplate();
    void ApplyLayout();
    void CursorMoved(const QModelIndex& current);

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
    ChannelGridView* grid_;
    ChannelGridModel* model_;
    tq47::FormLayout template_;  // the form as first laid out
};
