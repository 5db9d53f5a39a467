#pragma once

// An image list: icons addressed by a 1-based index; index 0 is "no image".

#include <QIcon>
#include <vector>

namespace wl {

class ImageList final {
public:
    void add(const QIcon& icon) { m_icons.push_back(icon); }
    int count() const { return static_cast<int>(m_icons.size()); }
    QIcon icon(int index) const
    {
        return index >= 1 && index <= count() ? m_icons[static_cast<size_t>(index - 1)] : QIcon();
    }

private:
    std::vector<QIcon> m_icons;
};

} // namespace wl
