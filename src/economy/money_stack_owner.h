#pragma once

/// What a money pile needs from the table-like object that owns it: whether the object is open, and
/// the amount lying on the pile, which the owner saves with its own record so the pile survives a
/// restart. Tables, lobby machines, rides and counters implement it.
class IMoneyStackOwner {
public:
    virtual ~IMoneyStackOwner() = default;
    /// The object has been bought and works.
    virtual bool IsOpened() const = 0;
    /// The saved amount on the object's pile.
    virtual int MoneyStackAmount() const = 0;
    /// Writes the amount on the pile into the object's record.
    virtual void SetMoneyStackAmount(int amount) = 0;
};
