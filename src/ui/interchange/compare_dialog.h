// A list of differences between two documents: where (channel and field,
// setting, address), the first value and the second. Nothing is changed.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "core/interchange/compare.h"

class QTableWidget;

class CompareDialog : public QDialog {
    Q_OBJECT
public:
    CompareDialog(const std::string& title, const std::string& firstHeading, const std::string& secondHeading,
                  const std::vector<tq47::Difference>& differences, QWidget* parent);
    QTableWidget* Table() const { return table_; }

private:
    QTableWidget* table_;
};
