#include "ui/modal_queue.h"

#include <algorithm>
#include <utility>

#include "platform/release_scope.h"
#include "platform/statics.h"

namespace {
Modal* current = nullptr;
std::vector<Modal*> waiting;
// Set while a modal's show runs: a show that closes its own modal at once must not start a second pass.
bool showing = false;
}  // namespace

TOYSHOP_STATIC_RESET({
    current = nullptr;
    waiting.clear();
    showing = false;
});

Modal::Modal(std::string name_, std::function<void()> show_)
    : name(std::move(name_)), show(std::move(show_)) {}

Modal::~Modal() {
    std::erase(waiting, this);
    if (current == this) {
        current = nullptr;
        // Freed with a batch of objects (a scene going), the next in line may belong to an object already
        // half freed: it gets its turn with the next Open or Close instead of from here.
        if (!platform::IsReleasingObjects()) ModalQueue::ShowNext();
    }
}

void Modal::Open() {
    if (IsShown() || IsQueued()) return;
    waiting.push_back(this);
    ModalQueue::ShowNext();
}

void Modal::Close() {
    std::erase(waiting, this);
    if (current != this) return;
    current = nullptr;
    ModalQueue::ShowNext();
}

bool Modal::IsShown() const {
    return current == this;
}

bool Modal::IsQueued() const {
    return std::find(waiting.begin(), waiting.end(), this) != waiting.end();
}

Modal* ModalQueue::Current() {
    return current;
}

const std::vector<Modal*>& ModalQueue::Waiting() {
    return waiting;
}

std::vector<std::string> ModalQueue::Names() {
    std::vector<std::string> names;
    if (current) names.push_back(current->Name());
    for (const Modal* modal : waiting) names.push_back(modal->Name());
    return names;
}

void ModalQueue::ShowNext() {
    if (showing) return;
    showing = true;
    // A show may close its own modal straight away (what it was for has gone meanwhile): go on down the line.
    while (!current && !waiting.empty()) {
        current = waiting.front();
        waiting.erase(waiting.begin());
        if (current->show) current->show();
    }
    showing = false;
}
