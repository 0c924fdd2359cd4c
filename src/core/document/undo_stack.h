// Undo and redo of the document's data. A step keeps the whole data as it was
// before and after the change: the radio image (7296 bytes), the TX offset
// and the working objects, so undoing restores the exact bytes and whatever
// the editors showed. The stack also keeps which step the saved file
// matches (its clean state); the document's modified flag follows it.
#pragma once

#include <cstddef>
#include <deque>

#include "core/document/radio_data.h"

namespace tq47 {

// Whether two states would write the same data file: the image bytes and the
// TX offset's bytes (a NaN offset read from a file compares equal to itself).
bool SameFileContents(const RadioData& a, const RadioData& b);

// Puts a kept state back into `data`: image, TX offset, working objects and
// where the editor stood. Where the document came from (file or radio) stays.
void RestoreState(RadioData& data, const RadioData& state);

class UndoStack {
public:
    // Steps kept; the oldest goes first.
    static constexpr std::size_t kLimit = 100;

    // No steps; the state now is the clean one.
    void Clear();
    // A change from `before` to `after`. Steps undone so far are dropped.
    void Push(RadioData before, RadioData after);

    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return index_ < steps_.size(); }
    // The state to restore, or nullptr when there is nothing to undo/redo.
    const RadioData* Undo();
    const RadioData* Redo();

    // The state now is what the file holds (after a save).
    void SetClean() { clean_ = static_cast<long>(index_); }
    bool IsClean() const { return clean_ == static_cast<long>(index_); }

    std::size_t Count() const { return steps_.size(); }
    std::size_t Index() const { return index_; }

private:
    struct Step {
        RadioData before;
        RadioData after;
    };
    std::deque<Step> steps_;
    std::size_t index_ = 0;  // steps done
    long clean_ = 0;         // steps done when clean; -1 when out of reach
};

}  // namespace tq47
