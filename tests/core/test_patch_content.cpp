// Patch 0613's content as data: the edit list written out again by hand, the notes, groups,
// stamps and the probability edit, so that a slip in either copy shows.
#include "foundation/Text.h"
#include "patch0613/PatchContent.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace Patch0613;

namespace {

// The phrase ends in a blank, so a prefix or containment check on it matches only where a name
// follows the word "as".
const std::string Designation = "Previously designated as ";

// Maps a 1-based step number to its EditSteps slot, which holds only because the numbers run
// consecutively from 1 (checked in the second test case). at() throws for 0 or a number past the
// end, so a wrong number fails the test case instead of reading outside the list.
const EditStep &Step(int number)
{
    return EditSteps.at(static_cast<std::size_t>(number - 1));
}

// Lets an absent optional field be compared against the "-" that the hand-written table uses for
// none.
std::string OrDash(const char *value)
{
    return value ? value : "-";
}

// Every caller passes a step of form B or D, the two forms that carry a note text.
std::string Note(int number)
{
    return Step(number).note;
}

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

bool IsRename(StepForm form)
{
    // Forms A, B and C rename a taxon. D and E leave the name alone, and the first test checks
    // that their newName is null.
    return form == StepForm::RenameWithDesignation || form == StepForm::RenameThenNote || form == StepForm::RenameOnly;
}

bool WritesNote(StepForm form)
{
    // Forms B and D are the only ones that write a note. Together they give the 44 notes counted
    // in the second test: 23 of form B and 21 of form D.
    return form == StepForm::RenameThenNote || form == StepForm::NoteOnly;
}

// "GKMBASE" -> "GKM"
std::string PanelOf(const EditStep &step)
{
    const std::string table = step.taxaTable;
    // Drops the last four characters. The second test checks that every taxa table ends in "BASE",
    // so the result is the panel code: "QDBASE" gives "QD" and "VBASE" gives "V".
    return table.substr(0, table.size() - 4);
}

// The letter of the edit list: A to E in the order StepForm lists them.
char FormLetter(StepForm form)
{
    // Relies on the StepForm enumerators taking the values 0 to 4 in declaration order. With A=0
    // that gives RenameWithDesignation A, RenameThenNote B, RenameOnly C, NoteOnly D and
    // PresenceCheck E, the same letters the table and the per-panel counts use.
    return static_cast<char>('A' + static_cast<int>(form));
}

} // namespace

// Compares every step against an independent hand copy of the edit list, so a typo in either copy
// fails here.
TEST_CASE("The steps are the listed ones")
{
    // Mirrors EditStep, except that the form is given as its letter and a null string is written
    // as "-".
    struct Row {
        int number;
        int group;
        char form;
        const char *taxaTable;
        const char *name;
        const char *newName;    // "-" for none
        const char *notesTable; // "-" for none
    };
    // clang-format off
    const Row rows[] = {
        {1, 1, 'A', "TLWBASE", "B. capillosus", "Pseud. capillosus", "-"},
        {2, 1, 'B', "TLWBASE", "B. distasonis", "Para. distasonis", "TLWINFO"},
        {3, 1, 'A', "TLWBASE", "B. forsythus", "Tan. forsythia", "-"},
        {4, 1, 'B', "TLWBASE", "B. merdae (T4-1)", "Para. merdae", "TLWINFO"},
        {5, 1, 'B', "TLWBASE", "B. splanchnicus", "Odor. splanchnicus", "TLWINFO"},
        {6, 1, 'A', "TLWBASE", "B. tectum", "Bact. pyogenes", "-"},
        {7, 1, 'B', "TLWBASE", "B. ureolyticus", "Campy. ureolyticus", "TLWINFO"},
        {8, 2, 'B', "GKMBASE", "C. hastiforme", "Tiss. praeacuta", "GKMINFO"},
        {9, 2, 'A', "GKMBASE", "E. aerofaciens", "Coll. aerofaciens", "-"},
        {10, 2, 'A', "GKMBASE", "E. lentum", "Egg. lenta", "-"},
        {11, 2, 'C', "GKMBASE", "L. catenaforme", "L. catenaformis", "-"},
        {12, 2, 'B', "GKMBASE", "L. minutis", "Atop. minutum", "GKMINFO"},
        {13, 2, 'B', "GKMBASE", "Prop. propionicus", "Prop. proprionicum", "GKMINFO"},
        {14, 3, 'A', "ZHBASE", "Ps. asaccharolyticus", "Pep. asaccharolyticus", "-"},
        {15, 3, 'B', "ZHBASE", "Ps. hydrogenalis", "Ana. hydrogenalis", "ZHINFO"},
        {16, 3, 'B', "ZHBASE", "Ps. indolicus", "Pep. indolicus", "ZHINFO"},
        {17, 3, 'B', "ZHBASE", "Ps. magnus", "Fin. magna", "ZHINFO"},
        {18, 3, 'B', "ZHBASE", "Ps. micros", "Mic. micros", "ZHINFO"},
        {19, 3, 'A', "ZHBASE", "Ps. prevotii", "Ana. prevotii", "-"},
        {20, 3, 'A', "ZHBASE", "Ps. productus", "Blau. producta", "-"},
        {21, 3, 'B', "ZHBASE", "Ps. tetradius", "Ana. tetradius", "ZHINFO"},
        {22, 4, 'B', "WBBASE", "H. aphrophilus", "Agg. aphrophilus", "WBINFO"},
        {23, 4, 'B', "WBBASE", "H.paraphrophilus", "*H.paraphrophilus", "WBINFO"},
        {24, 4, 'B', "WBBASE", "H. actinomycetemcomitans", "Agg. actinomycetemcomitans", "WBINFO"},
        {25, 5, 'B', "JUVBASE", "Ent. intermedium", "Klu. intermedia", "JUVINFO"},
        {26, 5, 'B', "JUVBASE", "Ent. sakazakii", "Crono. sakazakii", "JUVINFO"},
        {27, 5, 'B', "JUVBASE", "K. ornithinolytica", "Raoul. ornithinolytica", "JUVINFO"},
        {28, 5, 'B', "JUVBASE", "K. ozaenae", "K. pneumoniae ss ozaenae", "JUVINFO"},
        {29, 5, 'B', "JUVBASE", "K. planticola", "Raoul. planticola", "JUVINFO"},
        {30, 5, 'A', "JUVBASE", "K. rhinoscleromatis", "K. pneumoniae ss rhinoscleromatis", "-"},
        {31, 6, 'B', "MYXBASE", "S. sanguis/gordonii", "S. sanguinis", "MYXINFO"},
        {32, 6, 'B', "MYXBASE", "W. confusus", "W. confusa", "MYXINFO"},
        {33, 7, 'C', "LFBASE", "Arcan. bernardia", "Arcan. bernardiae", "-"},
        {34, 8, 'B', "RZEBASE", "Torulopsis glabrata", "Candida glabrata", "RZEINFO"},
        {35, 9, 'D', "TLWBASE", "B. caccae (3452A)", "-", "TLWINFO"},
        {36, 9, 'D', "TLWBASE", "Bil. wadsworthia", "-", "TLWINFO"},
        {37, 10, 'D', "GKMBASE", "A. israelii", "-", "GKMINFO"},
        {38, 11, 'D', "LFBASE", "CDC Group G (G/LD)", "-", "LFINFO"},
        {39, 11, 'D', "LFBASE", "Microbacterium", "-", "LFINFO"},
        {40, 11, 'D', "LFBASE", "Oerskovia sp.", "-", "LFINFO"},
        {41, 12, 'D', "QDBASE", "Act. ureae", "-", "QDINFO"},
        {42, 12, 'D', "QDBASE", "Aero. veronii/veronii", "-", "QDINFO"},
        {43, 12, 'D', "QDBASE", "Agro. radiobacter", "-", "QDINFO"},
        {44, 12, 'D', "QDBASE", "Bergeyella zoohelcum", "-", "QDINFO"},
        {45, 12, 'D', "QDBASE", "Methylobacterium sp.", "-", "QDINFO"},
        {46, 12, 'D', "QDBASE", "Roseomonas sp.", "-", "QDINFO"},
        {47, 13, 'D', "JUVBASE", "Salmonella choleraesuis", "-", "JUVINFO"},
        {48, 13, 'D', "JUVBASE", "Yok. regensburgei", "-", "JUVINFO"},
        {49, 14, 'D', "RZEBASE", "Staphylococcus sp.", "-", "RZEINFO"},
        {50, 14, 'D', "RZEBASE", "Candida sp.", "-", "RZEINFO"},
        {51, 15, 'D', "MYXBASE", "E. durans/hirae", "-", "MYXINFO"},
        {52, 15, 'D', "MYXBASE", "Group A (S.pyogenes)", "-", "MYXINFO"},
        {53, 15, 'D', "MYXBASE", "L.mesenteroides group", "-", "MYXINFO"},
        {54, 15, 'D', "MYXBASE", "S.constellatus", "-", "MYXINFO"},
        {55, 16, 'D', "QDBASE", "Burk. pseudomallei", "-", "QDInfo"},
        {56, 17, 'E', "VBASE", "C. dubliniensis", "-", "-"},
    };
    // clang-format on
    REQUIRE(std::size(rows) == EditSteps.size());
    // Each row looks up its step by its own number, so the check does not depend on the order of
    // the rows. The REQUIRE above makes sure the copy and the data have the same length.
    for (const Row &row : rows) {
        CAPTURE(row.number);
        const EditStep &step = Step(row.number);
        CHECK(step.number == row.number);
        CHECK(step.group == row.group);
        CHECK(FormLetter(step.form) == row.form);
        CHECK(std::string(step.taxaTable) == row.taxaTable);
        CHECK(std::string(step.name) == row.name);
        // Through OrDash, a row with "-" passes only if the field is null. This also catches a
        // rename that has lost its new name.
        CHECK(OrDash(step.newName) == row.newName);
        CHECK(OrDash(step.notesTable) == row.notesTable);
    }
}

// Checks rules that hold for every step whatever its content, then checks the totals per kind of
// step.
TEST_CASE("Each step carries what its form needs")
{
    int renames = 0, designations = 0, lookups = 0, notes = 0;
    for (std::size_t i = 0; i < EditSteps.size(); ++i) {
        const EditStep &step = EditSteps[i];
        CAPTURE(step.number);
        // Step() indexes by number minus one, so this consecutive numbering is what makes that
        // lookup correct.
        CHECK(step.number == static_cast<int>(i) + 1);
        CHECK((step.newName != nullptr) == IsRename(step.form));
        CHECK((step.note != nullptr) == WritesNote(step.form));
        // A notes table is present exactly when a note text is present, so a note never lacks a
        // destination and a destination never lacks a text.
        CHECK((step.notesTable != nullptr) == WritesNote(step.form));
        // PanelOf cuts exactly four characters off the table name, so this suffix check is what
        // keeps the panel codes used in later tests correct.
        CHECK(EndsWith(step.taxaTable, "BASE"));
        // Names go between double quotes in the lookup and are compared whole.
        for (const char *name : {step.name, step.newName}) {
            if (!name)
                continue;
            CAPTURE(name);
            CHECK_FALSE(std::string(name).empty());
            // Leading or trailing blanks are rejected because the name is compared whole and would
            // then fail to match the stored taxon.
            CHECK(Trimmed(name) == name);
            CHECK_FALSE(Contains(name, "\""));
        }
        // A rename to the same name would change nothing, so it counts as a copying slip.
        if (step.newName)
            CHECK(std::string(step.newName) != step.name);
        // Each bool adds 0 or 1 to its counter.
        renames += IsRename(step.form);
        designations += step.form == StepForm::RenameWithDesignation;
        lookups += step.form == StepForm::NoteOnly || step.form == StepForm::PresenceCheck;
        notes += step.note != nullptr;
    }
    // 34 renames means 9 of form A, 23 of form B and 2 of form C. The 22 lookups are 21 of form D
    // and the one presence check.
    CHECK(renames == 34);
    CHECK(designations == 9);
    CHECK(lookups == 22);
    CHECK(notes == 44);
    CHECK(EditSteps.back().form == StepForm::PresenceCheck);
    CHECK(std::string(EditSteps.back().taxaTable) == "VBASE");
    CHECK(std::string(EditSteps.back().name) == "C. dubliniensis");
}

// Counts the steps of each form for each panel, and across all panels, against expected figures.
TEST_CASE("Steps per panel and form")
{
    // A, B, C, D, E per panel; an empty panel counts all.
    const std::map<std::string, std::vector<int>> forms = {
        {"TLW", {3, 4, 0, 2, 0}}, {"GKM", {2, 3, 1, 1, 0}}, {"ZH", {3, 5, 0, 0, 0}},  {"WB", {0, 3, 0, 0, 0}},
        {"JUV", {1, 5, 0, 2, 0}}, {"MYX", {0, 2, 0, 4, 0}}, {"LF", {0, 0, 1, 3, 0}},  {"RZE", {0, 1, 0, 2, 0}},
        {"QD", {0, 0, 0, 7, 0}},  {"V", {0, 0, 0, 0, 1}},   {"", {9, 23, 2, 21, 1}},
    };
    // std::map visits the keys in sorted order, so the "" total comes first. The order has no
    // effect on the result.
    for (const auto &panel : forms) {
        CAPTURE(panel.first);
        std::vector<int> counted(5, 0);
        for (const EditStep &step : EditSteps) {
            // An empty key matches every step, which is why its row must equal the sum of the
            // other rows in each column. For example, column A: 3 + 2 + 3 + 1 = 9.
            if (panel.first.empty() || PanelOf(step) == panel.first)
                ++counted[static_cast<std::size_t>(step.form)];
        }
        CHECK(counted == panel.second);
    }
}

// A note must be written to the notes table of the panel whose taxa table holds the step's taxon.
TEST_CASE("Notes go to the panel's own notes table")
{
    for (const EditStep &step : EditSteps) {
        if (!step.notesTable)
            continue;
        CAPTURE(step.number);
        // "GKMBASE" must pair with "GKMINFO". Step 55 is the one exception, and it is pinned to
        // the mixed-case "QDInfo" exactly as the data spells it.
        CHECK(std::string(step.notesTable) == (step.number == 55 ? "QDInfo" : PanelOf(step) + "INFO"));
    }
}

// Checks that each note text has a length between 79 and 235 characters and contains only
// printable ASCII.
TEST_CASE("Notes are one paragraph of bounded length")
{
    std::map<std::string, std::vector<int>> stepsByNote;
    for (const EditStep &step : EditSteps) {
        if (!step.note)
            continue;
        const std::string note = step.note;
        CAPTURE(note);
        // The lower bound is the length of step 12's note, the shortest one: "Previously
        // designated as L. minutis. May be isolated from abscesses and wounds." has 79 characters.
        CHECK(note.size() >= 79);
        CHECK(note.size() <= 235);
        // Only characters from 0x20 to 0x7E pass. A tab, a line break or any non-ASCII byte fails,
        // which keeps each note to a single paragraph.
        CHECK(std::all_of(note.begin(), note.end(), [](char c) { return c >= 0x20 && c < 0x7f; }));
        // Groups step numbers by identical text, so that shared notes can be found.
        stepsByNote[note].push_back(step.number);
    }
    // One text serves two taxa; every other note is the taxon's own.
    for (const auto &note : stepsByNote) {
        if (note.second.size() > 1)
            CHECK(note.second == std::vector<int>{22, 23});
    }
    // There are 44 notes but only 43 distinct texts, because steps 22 and 23 share one.
    CHECK(stepsByNote.size() == 43);
}

TEST_CASE("Notes quoted whole")
{
    // Steps 22 and 23 are both expected to hold this exact text.
    const std::string haemophilus =
        "Previously designated as H. aphrophilus and H. paraphrophilus. Occurs as a normal member "
        "of the oral cavity flora. Occasionally isolated from endocarditis.";
    const std::map<int, std::string> notes = {
        // the shortest
        {12, "Previously designated as L. minutis. May be isolated from abscesses and wounds."},
        // the designation not first
        {13, "Normal habitat is the oral cavity. Previously designated as Arachnia propionicus; reassigned "
             "to Propionibacterium as P. propionicum. May cause actinomycosis and lacrimal canaliculitis."},
        {22, haemophilus},
        {23, haemophilus},
        // a grave accent and an apostrophe
        {26, "Previously designated as Ent. Sakazakii. Recovered from foods. Rare clinical isolate "
             "associated primarily with neonatal infections. Produces a yellow pigment and has been "
             "designated as `yellow-pigmented' E. cloacae."},
        // a designation without a rename
        {35, "Previously designated as DNA homology group 3452A. Phenotypically very similar to Para. "
             "distasonis. Member of the B.fragilis group. Isolated from human feces and occasionally from "
             "clinical specimens."},
        // into QDInfo
        {55, "Isolated from soil and water in restricted geographical regions. Causative agent of "
             "melioidosis in humans and animals. Pseudomallei group. Phenotypically similar to Burk. "
             "mallei which is nonmotile."},
    };
    // Compares the whole note, so any change of wording, spacing or punctuation in these steps
    // fails.
    for (const auto &note : notes) {
        CAPTURE(note.first);
        CHECK(Note(note.first) == note.second);
    }
}

// For each form-B step, the note must name the old designation in a full sentence.
TEST_CASE("The notes of renamed taxa name the old designation")
{
    // The sentence is the note's own wording, which differs from the old name in these steps.
    const std::map<int, std::string> ownWording = {
        {13, "Previously designated as Arachnia propionicus;"},
        {15, "Previously designated as Ps. Hydrogenalis."},
        {16, "Previously designated as Peptostreptococcus indolicus."},
        {18, "Previously designated as Ps. Micros."},
        {22, "Previously designated as H. aphrophilus and H. paraphrophilus."},
        {23, "Previously designated as H. aphrophilus and H. paraphrophilus."},
        {25, "Previously designated as Ent. Intermedium."},
        {26, "Previously designated as Ent. Sakazakii."},
    };
    int checked = 0;
    for (const EditStep &step : EditSteps) {
        if (step.form != StepForm::RenameThenNote)
            continue;
        CAPTURE(step.number);
        const auto own = ownWording.find(step.number);
        // Without an entry in ownWording, the sentence is built from the old name. For step 2 that
        // gives "Previously designated as B. distasonis.", and the note must begin with it
        // followed by a blank.
        const std::string sentence = own != ownWording.end() ? own->second : Designation + step.name + ".";
        const std::string note = step.note;
        // In steps 13 and 32 the designation sentence follows another sentence. So the note must
        // not open with the phrase, and the sentence must appear after a ". ".
        if (step.number != 13 && step.number != 32) {
            CHECK(StartsWith(note, sentence + " "));
        } else {
            CHECK_FALSE(StartsWith(note, Designation));
            CHECK(Contains(note, ". " + sentence + " "));
        }
        ++checked;
    }
    // 23 is the number of form-B steps in the per-panel totals, so no RenameThenNote step was
    // skipped.
    CHECK(checked == 23);
}

// Among the note-only steps, only step 35 may open with the designation phrase.
TEST_CASE("Only step 35 of the lookup notes begins with a designation")
{
    std::vector<int> designated;
    for (const EditStep &step : EditSteps) {
        if (step.form == StepForm::NoteOnly && StartsWith(step.note, Designation))
            designated.push_back(step.number);
    }
    CHECK(designated == std::vector<int>{35});
}

// Two blanks in a row normally mean a copying slip, so they are allowed only in the two notes
// whose text contains them.
TEST_CASE("Double blanks only where the data has them")
{
    std::vector<int> withDoubleBlank;
    for (const EditStep &step : EditSteps) {
        if (step.note && Contains(step.note, "  "))
            withDoubleBlank.push_back(step.number);
    }
    CHECK(withDoubleBlank == std::vector<int>{43, 54});
}

TEST_CASE("Notes keep their unusual characters")
{
    struct Row {
        int number;
        const char *fragment;
    };
    // These fragments pin down where the double blanks sit and that the ampersand has survived.
    const Row rows[] = {
        {43, "Agro. tumefaciens  or CDC group Vd-3."}, // two blanks
        {54, "S.anginosus  however most laboratories"}, // two blanks
        {40, "CDC Group A(1&2)"},                       // an ampersand
    };
    for (const Row &row : rows) {
        CAPTURE(row.number);
        CHECK(Contains(Note(row.number), row.fragment));
    }
}

// Checks that required statements appear in the notes and that rejected claims do not.
TEST_CASE("Notes state what is known of their taxa")
{
    struct Row {
        int number;
        const char *fragment;
        bool stated; // false: a claim the note must not make
    };
    // clang-format off
    const Row rows[] = {
        {15, "Described in 1990 from strains isolated from human feces and vaginal discharge.", true},
        {15, "ovarian", false},
        {15, "gynecological", false},
        {18, "Now named Parvimonas micra (2006)", true},
        {18, "Micromonas was already in use", true},
        {31, "Epithet corrected to sanguinis (1997).", true},
        {31, "S. gordonii has been a species of its own since 1989", true},
        {31, "may still cover its strains", true},
        {38, "A phenotypic coryneform group; some strains are now Corynebacterium tuberculostearicum (2004) or C. macginleyi.", true},
        {38, "G-1 nitrate positive, G-2 negative.", true},
        {38, "often multiresistant", true},
        {38, "not assigned to a species", false},
        {38, "uncertain taxonomic position", false},
        {40, "Clinical O. xanthineolytica are now Cellulosimicrobium cellulans (2001)", true},
        {40, "clinical O. turbata C. funkei (2006); the name O. turbata stays in Oerskovia.", true},
        {41, "usually does not grow on MacConkey agar", true},
        {41, "Urease positive; does not grow", false},
        {43, "Clinical references name it Rhizobium radiobacter (2001).", true},
        {47, "Salmonella enterica subsp. enterica serovar Choleraesuis (2005)", true},
        {47, "Confirmed by serotyping.", true},
        {51, "Routine tests separate them only presumptively (sucrose: E. hirae positive); reliably only by molecular methods.", true},
        {51, "Separated by sucrose fermentation", false},
        {52, "Large-colony beta-hemolytic streptococcus, Lancefield group A, PYR positive.", true},
        {52, "Bacitracin susceptibility is only presumptive", true},
        {52, "small-colony S. anginosus group strains", true},
        {52, "some S. dysgalactiae also carry the group A antigen", true},
    };
    // clang-format on
    for (const Row &row : rows) {
        CAPTURE(row.number);
        CAPTURE(row.fragment);
        // With stated false, the check passes only when the fragment is absent.
        CHECK(Contains(Note(row.number), row.fragment) == row.stated);
    }
}

// Walks EditSteps with a single cursor. Each group takes the longest run of steps that carry its
// number.
TEST_CASE("Groups are contiguous blocks of one panel")
{
    std::size_t next = 0;
    for (std::size_t g = 0; g < EditGroups.size(); ++g) {
        const EditGroup &group = EditGroups[g];
        CAPTURE(group.number);
        CHECK(group.number == static_cast<int>(g) + 1);
        // Groups 1 to 8 hold all the renames (steps 1 to 34), and only those groups are followed
        // by a stamp.
        CHECK(group.stampAfter == (group.number <= 8));
        const std::size_t first = next;
        while (next < EditSteps.size() && EditSteps[next].group == group.number) {
            CHECK(PanelOf(EditSteps[next]) == group.panelCode);
            ++next;
        }
        // The cursor must move for every group, so each group needs at least one step and must
        // appear in list order.
        CHECK(next > first); // no group is empty
    }
    // If a step's group number is out of sequence or unknown, the walk stops early and this check
    // fails.
    CHECK(next == EditSteps.size());
}

// Recomputes the progress value reached after each group.
TEST_CASE("Progress after each group: one unit per taxon edited")
{
    // The presence check is not counted.
    std::vector<int> progress;
    // Progress starts at 25 before the first group. Group 1 has seven steps, so it ends at 32, and
    // group 2 adds six to reach 38.
    int counter = 25;
    for (const EditGroup &group : EditGroups) {
        // Group 17 holds only the presence check, which adds nothing, so no value is recorded for
        // it.
        if (group.number == 17)
            break;
        // Scans all steps for each group. The comparison adds 1 for each matching step that is not
        // of form E.
        for (const EditStep &step : EditSteps)
            counter += step.group == group.number && step.form != StepForm::PresenceCheck;
        progress.push_back(counter);
    }
    CHECK(progress == std::vector<int>{32, 38, 46, 49, 55, 57, 58, 59, 61, 62, 65, 71, 73, 75, 79, 80});
}

// Builds the list of stamps expected from the groups and compares it with PanelStamps.
TEST_CASE("Each stamped panel has one stamp")
{
    struct Row {
        std::string panel;
        const char *lastUpdated;
        const char *dbVersion;
    };
    // QD before the edits, each panel after its renames, V after the presence check.
    std::vector<Row> rows = {{"QD", "06/18/2013", "6.13"}};
    for (const EditGroup &group : EditGroups) {
        if (group.stampAfter)
            rows.push_back({group.panelCode, "06/18/2013", "6.13"});
    }
    rows.push_back({"V", "10/22/2009", "2.09"});
    CHECK(rows.size() == PanelStamps.size());

    for (const Row &row : rows) {
        CAPTURE(row.panel);
        // The script stamps a panel with every stamp that bears its code: a missing one leaves
        // the panel unstamped, a second one stamps it twice.
        const auto matches = [&](const PanelStamp &stamp) { return row.panel == stamp.panelCode; };
        // The REQUIRE stops the case when no stamp or two stamps match. That is what makes
        // dereferencing the find_if result on the next line valid.
        REQUIRE(std::count_if(PanelStamps.begin(), PanelStamps.end(), matches) == 1);
        const PanelStamp &stamp = *std::find_if(PanelStamps.begin(), PanelStamps.end(), matches);
        CHECK(std::string(stamp.lastUpdated) == row.lastUpdated);
        CHECK(std::string(stamp.dbVersion) == row.dbVersion);
    }
}

// Checks the columns, kinds and values of the probability edit against the expected list.
TEST_CASE("The probability edit assigns the QD row in column order")
{
    const std::vector<std::string> columns = {"TAXA", "ADH",  "TRD", "EST", "PHS", "NAG", "\u00e0GLU",
                                              "\u00e1GLU", "ONPG", "URE", "GLU", "PRO", "PYR", "GGT",
                                              "TRY",  "BANA", "IND", "NO3", "OXI", "FREQ"};
    std::vector<std::string> assigned;
    for (const FieldValue &value : ProbabilityEditValues)
        assigned.push_back(value.column);
    // The values are assigned in list order, so they must appear in exactly this column order.
    CHECK(assigned == columns);

    const FieldValue &taxa = ProbabilityEditValues.front();
    CHECK(taxa.kind == ValueKind::Text);
    // The probability row is tied to step 55's taxon name, so renaming that step without updating
    // this row fails here.
    CHECK(std::string(taxa.text) == Step(55).name);
    CHECK(std::string(ProbabilityEditTable) == "QDBASE");
    CHECK(ProbabilityEditId == 62);

    // Whole numbers go over as 16-bit integers, fractions as doubles.
    for (std::size_t i = 1; i < ProbabilityEditValues.size(); ++i) {
        const FieldValue &value = ProbabilityEditValues[i];
        CAPTURE(value.column);
        CHECK_FALSE(value.text);
        const bool whole = std::floor(value.number) == value.number;
        CHECK(value.kind == (whole ? ValueKind::Integer16 : ValueKind::Double));
        // A whole number is sent as a 16-bit integer, so it must fit within 32767 in magnitude.
        CHECK((!whole || std::fabs(value.number) <= 32767));
    }
    CHECK(ProbabilityEditValues.back().number == 2500.0);
}

// Recomputes the likelihood from the stored test values and compares it with a known result.
TEST_CASE("The probability values give the known likelihood")
{
    // The more likely outcome of each test, in column order.
    const std::vector<double> expectedFactors = {0.89, 0.62, 0.99, 0.89, 0.98, 0.999, 0.999, 0.999, 0.98,
                                                 0.999, 0.71, 0.98, 0.9999, 0.93, 0.98, 0.999, 0.97, 0.99};
    std::vector<double> factors;
    double likelihood = 1.0;
    // Covers the test columns between TAXA and FREQ. The REQUIRE below makes sure there are 18 of
    // them, one for each expected factor.
    for (std::size_t i = FirstTestValue; i < FirstTestValue + TestValueCount; ++i) {
        const double v = ProbabilityEditValues[i].number;
        // A value above 50 counts as the chance that the test is positive. Otherwise its
        // complement is used, so a stored 62 and a stored 38 would both give 0.62, and 50 gives
        // 0.5 either way.
        factors.push_back(v > 50 ? v / 100 : 1 - v / 100);
        // This multiplies first and then divides by 100, rather than multiplying by the factor.
        // Floating-point results depend on the order of operations, which is why the comparison
        // below allows a 1e-12 tolerance.
        likelihood = v > 50 ? (likelihood * v) / 100 : likelihood * (1 - v / 100);
    }
    REQUIRE(factors.size() == expectedFactors.size());
    for (std::size_t i = 0; i < factors.size(); ++i)
        CHECK(factors[i] == doctest::Approx(expectedFactors[i]).epsilon(1e-12));
    CHECK(likelihood == doctest::Approx(0.2829068322046499).epsilon(1e-12));
    // Rounding to six places turns 0.2829068322... into "0.282907".
    CHECK(FixedText(likelihood, 6) == "0.282907");
    CHECK(std::string(LikelihoodColumn) == "MLF");
}
