#pragma once

// An object handed out by a manager for one request, given back with Dispose().
class IDisposable
{
public:
    virtual ~IDisposable() = default;

    // Gives the object back to the manager that handed it out.
    virtual void Dispose() = 0;
};
