// A folder in /tmp of one test's own, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

class CTempFolder {
public:
    explicit CTempFolder(const std::string& name) {
        std::string pattern = "/tmp/vellomarin-" + name + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no folder " << pattern;
            return;
        }
        m_path = pattern;
    }
    ~CTempFolder() {
        if (!m_path.empty()) std::filesystem::remove_all(m_path);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
