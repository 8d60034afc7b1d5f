#pragma once

#include <atomic>

// One hook through which a lower library calls code of a higher one: the
// service the higher library installed (not owned), or the neutral service
// (a fallback made on first use) while none is installed. Installing and
// reading may happen on different threads.
template <typename Service, typename Neutral>
class CServiceHook
{
public:
    // The installed service, else the neutral one.
    Service& get()
    {
        Service* installed = m_pInstalled.load(std::memory_order_acquire);
        if (installed)
            return *installed;
        static Neutral neutral;
        return neutral;
    }
    // Installs the service; null goes back to the neutral one.
    void install(Service* service) { m_pInstalled.store(service, std::memory_order_release); }

private:
    std::atomic<Service*> m_pInstalled{nullptr};
};
