#pragma once

/// What a table needs of the lobby machine it hosts: the machine component derives from it next to
/// platform::Component, and tables find it with GetComponent<TableMachine>().
class TableMachine {
public:
    virtual ~TableMachine() = default;
    /// Sets the machine up; `refill` fills it as a freshly bought machine.
    virtual void Initialize(bool refill) = 0;
};
