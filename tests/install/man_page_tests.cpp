// The manual pages hold every option and command that --help lists, and no
// others: whoever adds an option to a command learns here which page to add
// it to, and where.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The options of a command and its subcommands, by subcommand ("" for the
// command itself), and its subcommands in order.
struct Listing {
  std::map<std::string, std::set<std::string>> options;
  std::vector<std::string> subcommands;
};

std::string Output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  std::string text;
  char buffer[4096];
  std::size_t read = 0;
  while (pipe != nullptr && (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
    text.append(buffer, read);
  return text;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// From CLI11's help: the first word of each line of "Options:" ("-h,--help",
// "--keys SCRIPT ..."), split at commas, and the first word of each line of
// "Subcommands:".
void ReadHelp(const std::string& help, std::set<std::string>& options,
              std::vector<std::string>* subcommands) {
  std::istringstream in(help);
  std::string section;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != ' ') {
      section = line;
      continue;
    }
    const std::vector<std::string> words = Words(line);
    if (words.empty())
      continue;
    if (section == "Options:" && words[0][0] == '-') {
      std::istringstream names(words[0]);
      for (std::string name; std::getline(names, name, ',');)
        options.insert(name);
    } else if (section == "Subcommands:" && subcommands != nullptr) {
      subcommands->push_back(words[0]);
    }
  }
}

Listing HelpListing(const std::string& command) {
  Listing listing;
  ReadHelp(Output(command + " --help"), listing.options[""], &listing.subcommands);
  for (const std::string& subcommand : listing.subcommands)
    ReadHelp(Output(command + " " + subcommand + " --help"), listing.options[subcommand], nullptr);
  return listing;
}

// From an mdoc page: the flags of the ".It Fl ..." lines in OPTIONS for the
// command itself, and under each ".Ss NAME" of COMMANDS for the command NAME.
Listing PageListing(const std::string& path) {
  std::ifstream file(path);
  Listing listing;
  std::string section;
  std::string subcommand;
  for (std::string line; std::getline(file, line);) {
    const std::vector<std::string> words = Words(line);
    if (words.empty())
      continue;
    if (words[0] == ".Sh") {
      section = line.substr(4);
      subcommand.clear();
    } else if (words[0] == ".Ss" && section == "COMMANDS") {
      subcommand = words.size() > 1 ? words[1] : "";
      listing.subcommands.push_back(subcommand);
      listing.options[subcommand];
    } else if (words[0] == ".It" && (section == "OPTIONS" || !subcommand.empty())) {
      for (std::size_t at = 1; at + 1 < words.size(); ++at) {
        if (words[at] == "Fl")
          listing.options[subcommand].insert("-" + words[at + 1]);
      }
    }
  }
  return listing;
}

struct PageCase {
  const char* name;
  const char* command;
  const char* page;
};

void PrintTo(const PageCase& page_case, std::ostream* out) {
  *out << page_case.name;
}

std::string Invocation(const PageCase& page_case, const std::string& subcommand) {
  return std::string("`") + page_case.name + (subcommand.empty() ? "" : " " + subcommand) +
         " --help`";
}

std::string Place(const std::string& subcommand) {
  return subcommand.empty() ? "its OPTIONS list" : "the list under `.Ss " + subcommand + "`";
}

class ManPageTest : public testing::TestWithParam<PageCase> {};

TEST_P(ManPageTest, DescribesWhatHelpLists) {
  const PageCase& page_case = GetParam();
  const Listing help = HelpListing(page_case.command);
  const Listing page = PageListing(page_case.page);
  ASSERT_FALSE(help.options.at("").empty()) << Invocation(page_case, "") << " printed no options";

  const std::set<std::string> page_commands(page.subcommands.begin(), page.subcommands.end());
  const std::set<std::string> help_commands(help.subcommands.begin(), help.subcommands.end());
  for (const std::string& subcommand : help.subcommands) {
    EXPECT_TRUE(page_commands.count(subcommand))
        << Invocation(page_case, "") << " lists the command " << subcommand << ", which "
        << page_case.page << " does not describe: add a `.Ss " << subcommand
        << "` to its COMMANDS section";
  }
  for (const std::string& subcommand : page.subcommands) {
    EXPECT_TRUE(help_commands.count(subcommand))
        << page_case.page << " describes the command " << subcommand << ", which "
        << Invocation(page_case, "") << " does not list: remove its `.Ss " << subcommand << "`";
  }

  for (const auto& [subcommand, options] : help.options) {
    const auto described = page.options.find(subcommand);
    if (described == page.options.end())
      continue;
    for (const std::string& option : options) {
      // Every command takes --help; the page says so once, in OPTIONS.
      if (!subcommand.empty() && (option == "-h" || option == "--help"))
        continue;
      EXPECT_TRUE(described->second.count(option))
          << Invocation(page_case, subcommand) << " lists " << option << ", which "
          << page_case.page << " does not describe: add `.It Fl " << option.substr(1) << "` to "
          << Place(subcommand);
    }
    for (const std::string& option : described->second) {
      EXPECT_TRUE(options.count(option))
          << page_case.page << " describes " << option << " in " << Place(subcommand) << ", which "
          << Invocation(page_case, subcommand) << " does not list: remove it from the page";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ManPageTest,
    testing::Values(PageCase{"vel3", VEL3_COMMAND, VEL3_MAN_PAGE},
                    PageCase{"vel3-pack", VEL3_PACK_COMMAND, VEL3_PACK_MAN_PAGE},
                    PageCase{"vel3-textart", VEL3_TEXTART_COMMAND, VEL3_TEXTART_MAN_PAGE}),
    [](const testing::TestParamInfo<PageCase>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        c = c == '-' ? '_' : c;
      return name;
    });

}  // namespace
