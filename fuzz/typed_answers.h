// What a person types into a viewer's boxes, carried in the fuzz input: the file's bytes,
// optionally followed by a record separator (0x1E) and the typed texts separated by unit
// separators (0x1F). A viewer's questions take the texts in turn; once they run out, every box
// keeps what it offers.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

class TypedAnswers
{
public:
    // Splits input; file() is then the part before the last record separator.
    explicit TypedAnswers(std::string_view input)
    {
        const std::size_t split = input.rfind('\x1e');
        m_file = input.substr(0, split);
        if (split == std::string_view::npos)
            return;
        std::string_view rest = input.substr(split + 1);
        for (;;) {
            const std::size_t end = rest.find('\x1f');
            m_typed.push_back(rest.substr(0, end));
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
    }

    std::string_view file() const { return m_file; }
    // The next typed text, or nothing once all are used.
    std::optional<std::string_view> next()
    {
        if (m_next >= m_typed.size())
            return std::nullopt;
        return m_typed[m_next++];
    }

private:
    std::string_view m_file;
    std::vector<std::string_view> m_typed;
    std::size_t m_next = 0;
};
