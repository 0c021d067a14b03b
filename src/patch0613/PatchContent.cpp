/*
 * Patch 0613's data as constant tables that ApplyPatch walks: the edit steps, each joined by its
 * group number to an entry of EditGroups, the note texts the steps write, the panel stamps and the
 * field values of the probability edit. ApplyPatch runs the groups in array order and, for each,
 * scans all of EditSteps for rows with that number, so a step's place within its group is its
 * place in the table. QDProbabilityEdit and Script bundle the same tables with the row, the
 * likelihood column and progress figures.
 */
#include "patch0613/PatchContent.h"

namespace Patch0613 {

namespace {

// One letter for each form a step takes, so that a step's row stays short enough to read at a
// glance and the forms line up down the table.
constexpr StepForm A = StepForm::RenameWithDesignation;
// RunEditStep does not read the form of B, C or D rows: a non-null new name makes a rename, a null
// one a lookup by name, and a non-null note adds the note replacement; the form matters only for
// A, through RenameTaxon's last argument, and for E in ApplyPatch.
constexpr StepForm B = StepForm::RenameThenNote;
// C rows give a new name and no note, so the step renames and writes nothing else.
constexpr StepForm C = StepForm::RenameOnly;
// D rows give no new name, so FindTaxon looks the taxon up and its note is replaced; each D step
// adds one to progress, as a rename does.
constexpr StepForm D = StepForm::NoteOnly;
// After an E group only a lookup outcome of NotFound stamps the group's panel, and the E step adds
// nothing to progress.
constexpr StepForm E = StepForm::PresenceCheck;

// The notes, named by the step that writes them. Each replaces the whole note of its taxon,
// so every text stands on its own; they are written byte for byte as they stand here.

// Group 1, TLW renames.
constexpr char note2[] = "Previously designated as B. distasonis. Traditionally included in the B. fragilis group. Normal inhabitant of the human colon; isolated from intra-abdominal infections and abscesses.";
// Step 4 writes it to TLWINFO under the taxon it renamed from B. merdae (T4-1) to Para. merdae;
// when the note call fails, the rename is undone with it.
constexpr char note4[] = "Previously designated as B. merdae (T4-1). Traditionally included in the B. fragilis group. Found in human feces; occasionally recovered from blood cultures and intra-abdominal infections.";
// Step 5 belongs to group 1 as well; TLW is stamped after the group even when some of its steps
// were undone.
constexpr char note5[] = "Previously designated as B. splanchnicus. Normal inhabitant of the human intestinal tract. Occasionally isolated from abdominal abscesses and other intra-abdominal infections. Indole positive.";
// Step 7 ends group 1, whose seven steps take progress from 25 to 32 before TLW is stamped.
constexpr char note7[] = "Previously designated as B. ureolyticus. Isolated from superficial ulcers, soft tissue infections and the urogenital tract. Urease and nitrate positive; colonies may pit the agar.";

// Group 2, GKM renames.
constexpr char note8[] = "Previously designated as C. hastiforme. Found in soil and the intestinal tract; rarely isolated from clinical specimens. Spores are rarely seen and cells often stain gram-negative.";
// Step 12 writes it to GKMINFO under the taxon renamed from L. minutis to Atop. minutum.
constexpr char note12[] = "Previously designated as L. minutis. May be isolated from abscesses and wounds.";
// Step 13 ends group 2; its six steps take progress from 32 to 38, then GKM is stamped.
constexpr char note13[] = "Normal habitat is the oral cavity. Previously designated as Arachnia propionicus; reassigned to Propionibacterium as P. propionicum. May cause actinomycosis and lacrimal canaliculitis.";

// Group 3, ZH renames.
constexpr char note15[] = "Previously designated as Ps. Hydrogenalis. Described in 1990 from strains isolated from human feces and vaginal discharge. Indole positive; ferments glucose.";
// Group 3 renames in ZHBASE and writes notes to ZHINFO; step 15 writes this one after Ps.
// hydrogenalis becomes Ana. hydrogenalis.
constexpr char note16[] = "Previously designated as Peptostreptococcus indolicus. Cause of summer mastitis in cattle; rarely isolated from human infections. Indole positive.";
// Step 17 hands RenameTaxon the old name Ps. magnus and the new name Fin. magna, then writes this
// note under the taxon that call found.
constexpr char note17[] = "Previously designated as Ps. magnus. The anaerobic gram-positive coccus most often isolated in pure culture. Recovered from bone and joint, soft tissue and wound infections.";
// Written by step 18 to ZHINFO once Ps. micros is renamed Mic. micros.
constexpr char note18[] = "Previously designated as Ps. Micros. Now named Parvimonas micra (2006), as the genus name Micromonas was already in use for an alga. Normal oral flora; associated with periodontitis and mixed infections of the head and neck.";
// Step 21 ends group 3, whose eight steps take progress from 38 to 46 before ZH is stamped.
constexpr char note21[] = "Previously designated as Ps. tetradius. Isolated from vaginal discharge, skin and soft tissue infections. Cells may be arranged in tetrads. Ferments glucose.";

// Group 4, WB renames; the first two taxa share one note.
constexpr char note22and23[] = "Previously designated as H. aphrophilus and H. paraphrophilus. Occurs as a normal member of the oral cavity flora. Occasionally isolated from endocarditis.";
// Step 24 ends group 4, progress 46 to 49, then WB is stamped; note22and23 above is written twice,
// by steps 22 and 23, each under its own renamed taxon.
constexpr char note24[] = "Previously designated as H. actinomycetemcomitans. Member of the HACEK group. Associated with aggressive periodontitis and endocarditis. Colonies adhere to the agar and show a star-shaped center.";

// Group 5, JUV renames.
constexpr char note25[] = "Previously designated as Ent. Intermedium. Found in surface water and soil. Rarely isolated from human clinical specimens; its clinical significance is usually uncertain.";
// Step 26 writes it to JUVINFO after Ent. sakazakii is renamed Crono. sakazakii.
constexpr char note26[] = "Previously designated as Ent. Sakazakii. Recovered from foods. Rare clinical isolate associated primarily with neonatal infections. Produces a yellow pigment and has been designated as `yellow-pigmented' E. cloacae.";
// Written by step 27 under the taxon renamed to Raoul. ornithinolytica.
constexpr char note27[] = "Previously designated as K. ornithinolytica. Ornithine decarboxylase positive, unlike K. oxytoca. Found in water and fish; occasionally isolated from human infections.";
// Step 28 renames K. ozaenae to K. pneumoniae ss ozaenae, then writes this under that taxon.
constexpr char note28[] = "Previously designated as K. ozaenae. Associated with ozena, a chronic atrophic rhinitis, and occasionally with bacteremia and urinary tract infections. Less active biochemically than K. pneumoniae.";
// Step 29 writes the last note of group 5; step 30, an A rename with no note, follows, and the six
// steps take progress from 49 to 55 before JUV is stamped.
constexpr char note29[] = "Previously designated as K. planticola. Found in water, soil and on plants; occasionally isolated from clinical specimens. Grows at 10 degrees C, unlike K. pneumoniae.";

// Group 6, MYX renames.
constexpr char note31[] = "Previously designated as S. sanguis/gordonii. Epithet corrected to sanguinis (1997). S. gordonii has been a species of its own since 1989; this profile may still cover its strains. Oral viridans streptococcus; a cause of endocarditis.";
// Step 32 ends group 6 at progress 57 and MYX is stamped; the single steps of groups 7 and 8 then
// bring 58 and 59, stamping LF and RZE.
constexpr char note32[] = "Species name corrected to agree in gender with the genus. Previously designated as W. confusus. Found in fermented foods and vegetables; rare opportunistic pathogen. Intrinsically vancomycin resistant.";

// Group 8, RZE rename.
constexpr char note34[] = "Previously designated as Torulopsis glabrata. Part of the normal flora of mucosal surfaces. A frequent cause of candidemia, often with reduced susceptibility to fluconazole. Does not form pseudohyphae.";

// Groups 9 to 16, notes of taxa found by name.
constexpr char note35[] = "Previously designated as DNA homology group 3452A. Phenotypically very similar to Para. distasonis. Member of the B.fragilis group. Isolated from human feces and occasionally from clinical specimens.";
// Step 36 finds Bil. wadsworthia in TLWBASE and replaces its note in TLWINFO; group 9 ends here at
// progress 61 without stamping TLW again.
constexpr char note36[] = "Isolated mainly from gangrenous and perforated appendicitis and other intra-abdominal infections. Growth is stimulated by bile; catalase strongly positive; produces H2S.";
// Group 10 is this one GKM step: progress moves from 61 to 62 and no stamp follows.
constexpr char note37[] = "Normal inhabitant of the oral cavity and the most common cause of human actinomycosis. Colonies are white and rough (molar tooth). Sulfur granules may be seen in pus.";
// Steps 38 to 40 make group 11, looked up in LFBASE with notes in LFINFO; the name goes to
// FindTaxon as the row spells it.
constexpr char note38[] = "A phenotypic coryneform group; some strains are now Corynebacterium tuberculostearicum (2004) or C. macginleyi. G-1 nitrate positive, G-2 negative. Lipophilic; growth enhanced by serum or Tween 80. Skin flora; often multiresistant.";
// Written by step 39 under the taxon FindTaxon reports for Microbacterium.
constexpr char note39[] = "Coryneform, often yellow-pigmented, found in soil, dairy products and the hospital environment. Isolated from blood cultures, mainly of immunocompromised patients with indwelling catheters.";
// Step 40 ends group 11, taking progress from 62 to 65.
constexpr char note40[] = "Also known as CDC Group A(1&2) coryneforms. Clinical O. xanthineolytica are now Cellulosimicrobium cellulans (2001) and clinical O. turbata C. funkei (2006); the name O. turbata stays in Oerskovia. Yellow; rare in catheter bacteremia.";
// Group 12 writes six QD notes, steps 41 to 46; QD was stamped before group 1 and is not stamped
// again.
constexpr char note41[] = "Found in the upper respiratory tract of healthy humans. Rarely isolated from meningitis after head trauma or surgery and from bacteremia. Urease positive; usually does not grow on MacConkey agar.";
// Step 42's name keeps its slash, as step 31's does; names are passed on as the rows give them.
constexpr char note42[] = "Aeromonas veronii biovar veronii. Found in fresh water. Associated with gastroenteritis and wound infections. Ornithine decarboxylase positive, unlike most other Aeromonas species.";
// Step 43 looks up Agro. radiobacter in QDBASE and writes this to QDINFO.
constexpr char note43[] = "Clinical references name it Rhizobium radiobacter (2001). Also known as Agro. tumefaciens  or CDC group Vd-3. Found in soil; isolated from blood cultures of patients with indwelling catheters and from peritoneal dialysis fluid.";
// Written by step 44; if one of its calls fails, only this step is undone, its outcome is still
// reported and the next step runs.
constexpr char note44[] = "Also known as Weeksella zoohelcum. Part of the oral flora of dogs and cats; isolated from animal bite wounds. Nonmotile; indole and urease positive; does not grow on MacConkey agar.";
// Step 45 looks up Methylobacterium sp. in QDBASE.
constexpr char note45[] = "Pink-pigmented oxidative bacterium found in water and on plants. Associated with bacteremia in immunocompromised patients. Grows slowly; colonies appear dark under long-wave UV light.";
// Step 46 ends group 12, taking progress from 65 to 71.
constexpr char note46[] = "Pink-pigmented, mucoid, gram-negative coccobacilli. Isolated from blood cultures, wounds and catheter-related infections. Most strains grow on MacConkey agar, unlike Methylobacterium.";
// Group 13 goes back to JUVBASE for steps 47 and 48; group 5 has already stamped JUV.
constexpr char note47[] = "A serovar, not a species: Salmonella enterica subsp. enterica serovar Choleraesuis (2005). Host-adapted to swine; causes septicemia and focal infections in humans with few intestinal symptoms. Confirmed by serotyping.";
// Step 48 ends group 13, progress 71 to 73.
constexpr char note48[] = "Also known as Koserella trabulsii. Isolated from water and insects and occasionally from wounds, respiratory specimens and urine. Lysine and ornithine decarboxylase positive.";
// Steps 49 and 50 make group 14 on RZE, after group 8's rename on the same panel.
constexpr char note49[] = "Gram-positive cocci in clusters, catalase positive. Not identified to species by this panel; use a staphylococcal identification system and a coagulase test.";
// Step 50 ends group 14, progress 73 to 75.
constexpr char note50[] = "Candida species not identified to species by this panel. Confirm by germ tube test, morphology on cornmeal Tween 80 agar and carbohydrate assimilation tests.";
// Group 15 writes four MYX notes, steps 51 to 54, to MYXINFO.
constexpr char note51[] = "Enterococci found in the intestinal tract of humans and animals; rarely isolated from clinical infections. Routine tests separate them only presumptively (sucrose: E. hirae positive); reliably only by molecular methods.";
// Step 52's looked-up name, Group A (S.pyogenes), is passed on as the row has it.
constexpr char note52[] = "Large-colony beta-hemolytic streptococcus, Lancefield group A, PYR positive. Bacitracin susceptibility is only presumptive: some small-colony S. anginosus group strains and some S. dysgalactiae also carry the group A antigen.";
// Written by step 53 under L.mesenteroides group.
constexpr char note53[] = "Found on plants, vegetables and dairy products; opportunistic pathogen in compromised hosts. Intrinsically vancomycin resistant. Produces gas from glucose, unlike the streptococci.";
// Step 54 ends group 15, progress 75 to 79.
constexpr char note54[] = "Member of the S. anginosus (S. milleri) group with S. anginosus and S. intermedius. Associated with abscesses and pleural empyema. May be reported as S.anginosus  however most laboratories report the group name or the species.";
// Step 55 alone makes group 16 and writes to QDInfo for Burk. pseudomallei, the name
// ProbabilityEditValues sets on the probability edit's row at the start; it takes progress from 79
// to 80, the last rise.
constexpr char note55[] = "Isolated from soil and water in restricted geographical regions. Causative agent of melioidosis in humans and animals. Pseudomallei group. Phenotypically similar to Burk. mallei which is nonmotile.";

} // namespace

// clang-format off
const std::array<EditStep, 56> EditSteps = {{
    // step, group, form, taxa table, old or looked-up name, new name, notes table, note
    { 1,  1, A, "TLWBASE", "B. capillosus",            "Pseud. capillosus",                 nullptr,   nullptr},
    { 2,  1, B, "TLWBASE", "B. distasonis",            "Para. distasonis",                  "TLWINFO", note2},
    { 3,  1, A, "TLWBASE", "B. forsythus",             "Tan. forsythia",                    nullptr,   nullptr},
    { 4,  1, B, "TLWBASE", "B. merdae (T4-1)",         "Para. merdae",                      "TLWINFO", note4},
    { 5,  1, B, "TLWBASE", "B. splanchnicus",          "Odor. splanchnicus",                "TLWINFO", note5},
    { 6,  1, A, "TLWBASE", "B. tectum",                "Bact. pyogenes",                    nullptr,   nullptr},
    { 7,  1, B, "TLWBASE", "B. ureolyticus",           "Campy. ureolyticus",                "TLWINFO", note7},

    { 8,  2, B, "GKMBASE", "C. hastiforme",            "Tiss. praeacuta",                   "GKMINFO", note8},
    { 9,  2, A, "GKMBASE", "E. aerofaciens",           "Coll. aerofaciens",                 nullptr,   nullptr},
    {10,  2, A, "GKMBASE", "E. lentum",                "Egg. lenta",                        nullptr,   nullptr},
    {11,  2, C, "GKMBASE", "L. catenaforme",           "L. catenaformis",                   nullptr,   nullptr},
    {12,  2, B, "GKMBASE", "L. minutis",               "Atop. minutum",                     "GKMINFO", note12},
    {13,  2, B, "GKMBASE", "Prop. propionicus",        "Prop. proprionicum",                "GKMINFO", note13},

    {14,  3, A, "ZHBASE",  "Ps. asaccharolyticus",     "Pep. asaccharolyticus",             nullptr,   nullptr},
    {15,  3, B, "ZHBASE",  "Ps. hydrogenalis",         "Ana. hydrogenalis",                 "ZHINFO",  note15},
    {16,  3, B, "ZHBASE",  "Ps. indolicus",            "Pep. indolicus",                    "ZHINFO",  note16},
    {17,  3, B, "ZHBASE",  "Ps. magnus",               "Fin. magna",                        "ZHINFO",  note17},
    {18,  3, B, "ZHBASE",  "Ps. micros",               "Mic. micros",                       "ZHINFO",  note18},
    {19,  3, A, "ZHBASE",  "Ps. prevotii",             "Ana. prevotii",                     nullptr,   nullptr},
    {20,  3, A, "ZHBASE",  "Ps. productus",            "Blau. producta",                    nullptr,   nullptr},
    {21,  3, B, "ZHBASE",  "Ps. tetradius",            "Ana. tetradius",                    "ZHINFO",  note21},

    {22,  4, B, "WBBASE",  "H. aphrophilus",           "Agg. aphrophilus",                  "WBINFO",  note22and23},
    {23,  4, B, "WBBASE",  "H.paraphrophilus",         "*H.paraphrophilus",                 "WBINFO",  note22and23},
    {24,  4, B, "WBBASE",  "H. actinomycetemcomitans", "Agg. actinomycetemcomitans",        "WBINFO",  note24},

    {25,  5, B, "JUVBASE", "Ent. intermedium",         "Klu. intermedia",                   "JUVINFO", note25},
    {26,  5, B, "JUVBASE", "Ent. sakazakii",           "Crono. sakazakii",                  "JUVINFO", note26},
    {27,  5, B, "JUVBASE", "K. ornithinolytica",       "Raoul. ornithinolytica",            "JUVINFO", note27},
    {28,  5, B, "JUVBASE", "K. ozaenae",               "K. pneumoniae ss ozaenae",          "JUVINFO", note28},
    {29,  5, B, "JUVBASE", "K. planticola",            "Raoul. planticola",                 "JUVINFO", note29},
    {30,  5, A, "JUVBASE", "K. rhinoscleromatis",      "K. pneumoniae ss rhinoscleromatis", nullptr,   nullptr},

    {31,  6, B, "MYXBASE", "S. sanguis/gordonii",      "S. sanguinis",                      "MYXINFO", note31},
    {32,  6, B, "MYXBASE", "W. confusus",              "W. confusa",                        "MYXINFO", note32},

    {33,  7, C, "LFBASE",  "Arcan. bernardia",         "Arcan. bernardiae",                 nullptr,   nullptr},

    {34,  8, B, "RZEBASE", "Torulopsis glabrata",      "Candida glabrata",                  "RZEINFO", note34},

    {35,  9, D, "TLWBASE", "B. caccae (3452A)",        nullptr,                             "TLWINFO", note35},
    {36,  9, D, "TLWBASE", "Bil. wadsworthia",         nullptr,                             "TLWINFO", note36},

    {37, 10, D, "GKMBASE", "A. israelii",              nullptr,                             "GKMINFO", note37},

    {38, 11, D, "LFBASE",  "CDC Group G (G/LD)",       nullptr,                             "LFINFO",  note38},
    {39, 11, D, "LFBASE",  "Microbacterium",           nullptr,                             "LFINFO",  note39},
    {40, 11, D, "LFBASE",  "Oerskovia sp.",            nullptr,                             "LFINFO",  note40},

    {41, 12, D, "QDBASE",  "Act. ureae",               nullptr,                             "QDINFO",  note41},
    {42, 12, D, "QDBASE",  "Aero. veronii/veronii",    nullptr,                             "QDINFO",  note42},
    {43, 12, D, "QDBASE",  "Agro. radiobacter",        nullptr,                             "QDINFO",  note43},
    {44, 12, D, "QDBASE",  "Bergeyella zoohelcum",     nullptr,                             "QDINFO",  note44},
    {45, 12, D, "QDBASE",  "Methylobacterium sp.",     nullptr,                             "QDINFO",  note45},
    {46, 12, D, "QDBASE",  "Roseomonas sp.",           nullptr,                             "QDINFO",  note46},

    {47, 13, D, "JUVBASE", "Salmonella choleraesuis",  nullptr,                             "JUVINFO", note47},
    {48, 13, D, "JUVBASE", "Yok. regensburgei",        nullptr,                             "JUVINFO", note48},

    {49, 14, D, "RZEBASE", "Staphylococcus sp.",       nullptr,                             "RZEINFO", note49},
    {50, 14, D, "RZEBASE", "Candida sp.",              nullptr,                             "RZEINFO", note50},

    {51, 15, D, "MYXBASE", "E. durans/hirae",          nullptr,                             "MYXINFO", note51},
    {52, 15, D, "MYXBASE", "Group A (S.pyogenes)",     nullptr,                             "MYXINFO", note52},
    {53, 15, D, "MYXBASE", "L.mesenteroides group",    nullptr,                             "MYXINFO", note53},
    {54, 15, D, "MYXBASE", "S.constellatus",           nullptr,                             "MYXINFO", note54},

    // The row the probability edit rewrote at the start. QDInfo is QDINFO: names are
    // matched without regard to case.
    {55, 16, D, "QDBASE",  "Burk. pseudomallei",       nullptr,                             "QDInfo",  note55},

    {56, 17, E, "VBASE",   "C. dubliniensis",          nullptr,                             nullptr,   nullptr},
}};

// ApplyPatch runs these in array order, so the order here is the run order; for each it scans
// every row of EditSteps with the same number and sets the panel FailurePlace names. A true flag
// stamps the panel after the group, while after an E group the flag is not read. A group with no
// steps still stamps when its flag is true.
const std::array<EditGroup, 17> EditGroups = {{
    // group, panel, stamp the panel after the group
    { 1, "TLW", true},
    { 2, "GKM", true},
    { 3, "ZH",  true},
    { 4, "WB",  true},
    { 5, "JUV", true},
    { 6, "MYX", true},
    { 7, "LF",  true},
    { 8, "RZE", true},
    // Note replacements on panels already stamped above (QD before group 1).
    { 9, "TLW", false},
    {10, "GKM", false},
    {11, "LF",  false},
    {12, "QD",  false},
    {13, "JUV", false},
    {14, "RZE", false},
    {15, "MYX", false},
    {16, "QD",  false},
    // V is stamped only when the presence check finds nothing.
    {17, "V",   false},
}};

// StampPanel writes every entry whose code matches, so a code listed once stamps once and an
// unlisted code stamps nothing. ApplyPatch stamps the front entry before any group, so QD must
// stay first.
const std::array<PanelStamp, 10> PanelStamps = {{
    {"QD",  "06/18/2013", "6.13"},
    {"TLW", "06/18/2013", "6.13"},
    {"GKM", "06/18/2013", "6.13"},
    {"ZH",  "06/18/2013", "6.13"},
    {"WB",  "06/18/2013", "6.13"},
    {"JUV", "06/18/2013", "6.13"},
    {"MYX", "06/18/2013", "6.13"},
    {"LF",  "06/18/2013", "6.13"},
    {"RZE", "06/18/2013", "6.13"},
    {"V",   "10/22/2009", "2.09"},
}};

// ApplyProbabilityEdit sets these on the row in this order, then reads the test columns back to
// compute the likelihood. HandedOver passes Text as its text, narrows Integer16 to a 16-bit
// integer, so 2500 stays 2500, and passes Double as is; a Text entry's number is not read.
const std::array<FieldValue, 20> ProbabilityEditValues = {{
    {"TAXA",  ValueKind::Text,      0,     "Burk. pseudomallei"},
    {"ADH",   ValueKind::Integer16, 11,    nullptr},
    {"TRD",   ValueKind::Integer16, 62,    nullptr},
    {"EST",   ValueKind::Integer16, 99,    nullptr},
    {"PHS",   ValueKind::Integer16, 89,    nullptr},
    {"NAG",   ValueKind::Integer16, 98,    nullptr},
    {"àGLU",  ValueKind::Double,    0.1,   nullptr},
    {"áGLU",  ValueKind::Double,    0.1,   nullptr},
    {"ONPG",  ValueKind::Double,    0.1,   nullptr},
    {"URE",   ValueKind::Integer16, 2,     nullptr},
    {"GLU",   ValueKind::Double,    0.1,   nullptr},
    {"PRO",   ValueKind::Integer16, 71,    nullptr},
    {"PYR",   ValueKind::Integer16, 2,     nullptr},
    {"GGT",   ValueKind::Double,    99.99, nullptr},
    {"TRY",   ValueKind::Integer16, 7,     nullptr},
    {"BANA",  ValueKind::Integer16, 2,     nullptr},
    {"IND",   ValueKind::Double,    0.1,   nullptr},
    {"NO3",   ValueKind::Integer16, 97,    nullptr},
    {"OXI",   ValueKind::Integer16, 99,    nullptr},
    {"FREQ",  ValueKind::Integer16, 2500,  nullptr},
}};
// clang-format on

// The progress bar starts at 10 and stands at 25 once the probabilities are stored; each
// renaming group's steps then add one each.
const ProbabilityEdit QDProbabilityEdit = {ProbabilityEditTable, ProbabilityEditId, ProbabilityEditValues,
                                           FirstTestValue,       TestValueCount,    LikelihoodColumn,
                                           "QD",                 25};

// ApplyPatch reads the tables directly with its own constants 10 and 25, so changing these figures
// here or in QDProbabilityEdit does not move its progress bar.
const PatchScript Script = {&QDProbabilityEdit, EditSteps, EditGroups, PanelStamps, 10};

} // namespace Patch0613
