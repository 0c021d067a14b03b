#pragma once

#include "edits/FailureReport.h"
#include "edits/StatusDisplay.h"
#include "edits/TaxonID.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

// Every failure an edit or the script reports, with its place.
class RecordingFailures : public FailureReport {
public:
    struct Reported {
        int number;
        std::string description;
        std::string place;
    };

    void Report(const RunError &error, const std::string &place) override
    {
        reported.push_back({error.Number(), error.Description(), place});
    }

    std::vector<std::string> Places() const
    {
        std::vector<std::string> places;
        for (const Reported &failure : reported)
            places.push_back(failure.place);
        return places;
    }

    std::vector<Reported> reported;
};

// What the patch logic shows, for tests that run it without the window. Progress is checked
// as the window's progress bar checks it.
class RecordingDisplay : public StatusDisplay {
public:
    void SetStatusText(const std::string &text) override { statusTexts.push_back(text); }
    // The edits and the script never show a path.
    void SetPathText(const std::string &) override {}
    void SetProgress(std::int16_t value) override
    {
        RequireProgressValue(value);
        progress.push_back(value);
    }

    std::vector<std::string> statusTexts;
    std::vector<int> progress;
};

// A lookup in a failed check's message: "found 7", "not found" or "failed".
namespace doctest {
template <>
struct StringMaker<TaxonLookup> {
    static String convert(const TaxonLookup &lookup)
    {
        switch (lookup.outcome) {
        case TaxonLookup::Outcome::Found:
            return String(("found " + std::to_string(lookup.id)).c_str());
        case TaxonLookup::Outcome::NotFound:
            return "not found";
        case TaxonLookup::Outcome::Failed:
            break;
        }
        return "failed";
    }
};
} // namespace doctest
