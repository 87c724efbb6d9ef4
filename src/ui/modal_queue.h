#pragma once

#include <functional>
#include <string>
#include <vector>

/// One panel that takes the player's whole attention: a card in the middle of the screen, a dimmed page,
/// the ad break's countdown. Only one is up at a time; the others wait their turn in the order they asked.
///
/// The owner asks with Open() instead of showing its panel itself; the queue calls `show` when its turn
/// comes (at once when nothing else is up). The owner calls Close() when its panel has gone, or when it
/// no longer wants to be shown (a player who walked off a board area), and the next one in line is shown.
/// A modal destroyed while up or waiting leaves the queue.
class Modal {
public:
    Modal(std::string name, std::function<void()> show);
    ~Modal();
    Modal(const Modal&) = delete;
    Modal& operator=(const Modal&) = delete;

    /// Shows the panel now when nothing else is up, else puts it in line; nothing when it is up or in line.
    void Open();
    /// The panel is gone (or is no longer wanted): it leaves the screen or the line.
    void Close();

    bool IsShown() const;
    bool IsQueued() const;
    const std::string& Name() const { return name; }

private:
    friend class ModalQueue;
    std::string name;
    std::function<void()> show;
};

/// The line of modals (process-wide, cleared on restart).
class ModalQueue {
public:
    /// The modal that is up, or null.
    static Modal* Current();
    /// The modals waiting, first in line first.
    static const std::vector<Modal*>& Waiting();
    /// Names of the one up and the ones waiting, for logs and tests ("LevelUp", "AdBreak" …).
    static std::vector<std::string> Names();

private:
    friend class Modal;
    static void ShowNext();
};
