// RID47Evuv, the main window's only view: the header panel that identifies
// the radio and the link, the group line, the left line, and the frame of
// the channel grid. It paints what the document holds and lays itself out by
// the form's rules.
#pragma once

#include <QWidget>
#include <array>

#include "core/app/form_layout.h"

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

    // Everything from the document: header values, group and left lines.
    void Rebuild();
    // The header values only (after the COM port or the printer changed).
    void SetLink(int comPort, const QString& printer);
    void UpdateHeader();

    // The help context of the grid's current column.
    int HelpContext() const;
    QTableView* Grid() const { return grid_; }

    QString HeaderValue(int index) const;
    QString GroupLine() const;
    QString LeftLine() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildTemplate();
    void ApplyLayout();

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
    QTableView* grid_;
    tq47::FormLayout template_;  // the form as first laid out
};
