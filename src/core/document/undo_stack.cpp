/*
 * Keeps up to kLimit before/after snapshots. index_ counts steps currently applied, and clean_ is
 * the index of the saved state, -1 once no undo or redo reaches it.
 */
#include "core/document/undo_stack.h"

#include <cstring>

namespace tq47 {

bool SameFileContents(const RadioData& a, const RadioData& b) {
    // txOffset is compared bit for bit, so 0.0 and -0.0 count as different contents.
    return a.image == b.image && std::memcmp(&a.txOffset, &b.txOffset, sizeof a.txOffset) == 0;
}

void RestoreState(RadioData& data, const RadioData& state) {
    // Undo and redo restore contents but keep where the document came from.
    const bool fileLoaded = data.fileLoaded;
    const bool uploaded = data.uploaded;
    data = state;
    data.fileLoaded = fileLoaded;
    data.uploaded = uploaded;
}

void UndoStack::Clear() {
    steps_.clear();
    index_ = 0;
    clean_ = 0;
}

void UndoStack::Push(RadioData before, RadioData after) {
    // A new step after undos drops every redo step.
    steps_.erase(steps_.begin() + static_cast<long>(index_), steps_.end());
    // The saved state was among the dropped ones: no undo reaches it now.
    if (clean_ > static_cast<long>(index_)) clean_ = -1;
    steps_.push_back({std::move(before), std::move(after)});
    ++index_;
    if (steps_.size() > kLimit) {
        steps_.pop_front();
        --index_;
        if (clean_ >= 0) --clean_;
    }
}

const RadioData* UndoStack::Undo() {
    if (!CanUndo()) return nullptr;
    --index_;
    return &steps_[index_].before;
}

const RadioData* UndoStack::Redo() {
    if (!CanRedo()) return nullptr;
    ++index_;
    // Example: index_ 2 of 3 steps becomes 3 and steps_[2].after is returned.
    return &steps_[index_ - 1].after;
}

}  // namespace tq47
