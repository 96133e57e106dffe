#pragma once
// What the fence at the kost gate needs of the rental counter behind it: whether it is
// closed, and a switch that opens or closes it. The tenants' counter implements it.
class IGateCounter {
public:
    virtual ~IGateCounter() = default;
    virtual bool CounterClosed() const = 0;
    virtual void SetCounterClosed(bool closed) = 0;
};
