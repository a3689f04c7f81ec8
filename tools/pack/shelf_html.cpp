/*
 * Builds a shelf's HTML pages and its JSON catalogue as strings; writing them to disk is left to
 * the caller. CreditedOf gathers the entries of all issues under each author or group, and its
 * result feeds the contents page, the page per name and the catalogue. Those results hold pointers
 * into the vector of issues, which must therefore outlive them and not be changed while they are
 * in use. Links are relative: pages at the shelf's root use an issue's folder directly, while
 * those in authors/ and groups/ climb one level first.
 */
#include "tools/pack/shelf_html.h"

#include <map>

#include "tools/pack/quoted_string.h"
#include "tools/pack/site_html.h"

namespace vel3::tools {
namespace {

// The folder part of Credited::page, so the pages of authors and of groups never share a folder.
std::string FolderOf(Credit credit) {
  return credit == Credit::kAuthor ? "authors" : "groups";
}

// Converted to UTF-8, since the entry's texts are in CP437. A group is known only from a SAUCE
// record, so an entry without one gives an empty name, which CreditedOf skips and EntryJson writes
// as "".
std::string NameOf(const IssueEntry& entry, Credit credit) {
  if (credit == Credit::kAuthor)
    return Utf8Text(entry.author);
  return entry.sauce ? Utf8Text(entry.sauce->group) : std::string();
}

// An entry in a list of a shelf's page `root` below the shelf: its first
// screen, title, credits, issue and section.
std::string EntryItem(const ShelfIssue& issue, const IssueEntry& entry, std::string_view root) {
  // With the root "../" and the folder "velmora-3" this is "../velmora-3/", put before each of the
  // entry's links because the names from site_html are relative to the issue's own folder.
  const std::string place = std::string(root) + issue.folder + "/";
  return "<li><img class=\"thumbnail\" src=\"" + place + ScreenPictureName(entry) +
         "\" width=\"180\" height=\"100\" loading=\"lazy\" alt=\"The first screen of " +
         AltText(entry) + "\"><div><a href=\"" + place + EntryPageName(entry) + "\">" +
         HtmlText(entry.title) + "</a> <span class=\"author\">" + CreditsOf(entry) +
         "</span><br><span class=\"description\">" + HtmlText(entry.description) +
         "</span><br>in " + HtmlText(SectionName(entry.menu_item)) + " of <a href=\"" + place +
         "index.html\">" + HtmlOfUtf8(issue.title) + "</a></div></li>\n";
}

// The links are the bare Credited::page, so the list works only on a page at the shelf's root.
std::string CreditedList(const std::vector<Credited>& people) {
  std::string html = "<ul class=\"credited\">\n";
  for (const Credited& credited : people) {
    html += "<li><a href=\"" + credited.page + "\">" + HtmlOfUtf8(credited.name) + "</a> (" +
            std::to_string(credited.entries.size()) +
            (credited.entries.size() == 1 ? " entry" : " entries") + ")</li>\n";
  }
  return html + "</ul>\n";
}

// Each entry is given as its page's path, the same string EntryJson writes as "page", so a tool
// can join the two lists on it.
std::string NamesJson(const std::vector<Credited>& people) {
  std::string json = "[";
  for (std::size_t index = 0; index < people.size(); ++index) {
    const Credited& credited = people[index];
    // The comma goes before every object but the first, since JSON allows none after the last.
    json += std::string(index == 0 ? "\n" : ",\n") +
            "    {\"name\": " + QuotedString(credited.name) +
            ", \"page\": " + QuotedString(credited.page) + ", \"entries\": [";
    for (std::size_t at = 0; at < credited.entries.size(); ++at) {
      const CreditedEntry& credit = credited.entries[at];
      json += (at == 0 ? "" : ", ") +
              QuotedString(credit.issue->folder + "/" + EntryPageName(*credit.entry));
    }
    json += "]}";
  }
  return json + (people.empty() ? "]" : "\n  ]");
}

// One entry as a JSON object, with its paths counted from the shelf's root. "rows" counts the
// whole piece rather than shown_rows, and "group" and "date" are empty strings when there is no
// SAUCE record, so the keys are there for every entry.
std::string EntryJson(const ShelfIssue& issue, const IssueEntry& entry) {
  const std::string place = issue.folder + "/";
  std::string json =
      "{\"section\": " + QuotedString(entry.key) + ", \"number\": " + std::to_string(entry.item) +
      ", \"section_name\": " + QuotedString(SectionName(entry.menu_item)) +
      ", \"title\": " + QuotedString(Utf8Text(entry.title)) +
      ", \"author\": " + QuotedString(Utf8Text(entry.author)) +
      ", \"group\": " + QuotedString(NameOf(entry, Credit::kGroup)) +
      ", \"description\": " + QuotedString(Utf8Text(entry.description)) +
      ", \"rows\": " + std::to_string(entry.rows.size()) +
      ", \"date\": " + QuotedString(entry.sauce ? entry.sauce->date : std::string()) +
      ", \"page\": " + QuotedString(place + EntryPageName(entry)) + ", \"files\": {\"content\": " +
      QuotedString(place + DownloadName(entry, Download::kContentFile)) +
      ", \"ansi\": " + QuotedString(place + DownloadName(entry, Download::kAnsi)) +
      ", \"text\": " + QuotedString(place + DownloadName(entry, Download::kText)) +
      ", \"screen\": " + QuotedString(place + ScreenPictureName(entry)) +
      ", \"piece\": " + QuotedString(place + PiecePictureName(entry)) + "}}";
  return json;
}

// The name's slug, or with "-2", "-3", ... when an earlier name took it.
std::string UnusedSlug(std::string_view name, std::map<std::string, int>& taken) {
  const std::string slug = NameSlug(name);
  // A slug not met before starts at 0 in the map, so its first use counts 1 and gets no suffix;
  // the second counts 2 and gets "-2".
  const int times = ++taken[slug];
  return times == 1 ? slug : slug + "-" + std::to_string(times);
}

}  // namespace

// Works byte by byte: "Velmora #3" becomes "velmora-3", the space and the "#" sharing one "-".
// Each byte of a letter outside ASCII counts as a separator, so such a letter leaves at most one
// "-" too.
std::string NameSlug(std::string_view name) {
  std::string slug;
  for (const char c : name) {
    const auto code = static_cast<unsigned char>(c);
    if ((code >= '0' && code <= '9') || (code >= 'a' && code <= 'z')) {
      slug += c;
    } else if (code >= 'A' && code <= 'Z') {
      // A separator is added only after a letter or digit, which keeps the slug from starting with
      // "-" or holding two in a row.
      slug += static_cast<char>(code - 'A' + 'a');
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  // A name that ends in other characters still has its "-" here: "Hello!" is "hello-" until this
  // removes it.
  while (!slug.empty() && slug.back() == '-')
    slug.pop_back();
  return slug.empty() ? "issue" : slug;
}

// The result runs parallel to `titles`. The order matters: the earlier of two equal titles keeps
// the plain slug, so swapping issues of the same name also swaps their folders and the links to
// them.
std::vector<std::string> IssueFolders(const std::vector<std::string>& titles) {
  std::vector<std::string> folders;
  std::map<std::string, int> taken;
  for (const std::string& title : titles)
    folders.push_back(UnusedSlug(title, taken));
  return folders;
}

// Names are matched exactly, so two spellings that differ only in case are two people, though
// their slugs are the same and the second page gets a suffix. The slugs are counted afresh in each
// call, as authors and groups have separate folders.
std::vector<Credited> CreditedOf(const std::vector<ShelfIssue>& issues, Credit credit) {
  std::vector<Credited> people;
  std::map<std::string, std::size_t> known;  // name -> index in people
  std::map<std::string, int> slugs;
  for (const ShelfIssue& issue : issues) {
    for (const IssueEntry& entry : issue.entries) {
      const std::string name = NameOf(entry, credit);
      if (name.empty())
        continue;
      // people.size() is the index a new name is about to get; for a known name try_emplace leaves
      // the stored index alone. An index is kept rather than a pointer because push_back may move
      // the elements of `people`.
      auto [place, added] = known.try_emplace(name, people.size());
      if (added) {
        // The slug is taken only when the name is new, so a person with many entries uses up one
        // slug and keeps one page.
        people.push_back({.name = name,
                          .page = FolderOf(credit) + "/" + UnusedSlug(name, slugs) + ".html",
                          .entries = {}});
      }
      // Both pointers lead into the caller's `issues`, not to copies.
      people[place->second].entries.push_back({&issue, &entry});
    }
  }
  return people;
}

// The title is escaped once at the top because PageHead inserts its arguments as they are.
// `authors` and `groups` are expected to come from CreditedOf over the same issues.
std::string ShelfIndexPage(std::string_view shelf_title, const std::vector<ShelfIssue>& issues,
                           const std::vector<Credited>& authors,
                           const std::vector<Credited>& groups) {
  const std::string title = HtmlOfUtf8(shelf_title);
  std::string html = PageHead(title, "The issues of " + title + ", their authors and groups.");
  html += "<main>\n<h1>" + title + "</h1>\n" + SearchBox("Search every issue") +
          "<section aria-labelledby=\"issues\">\n<h2 id=\"issues\">The issues</h2>\n<ul "
          "class=\"issues\">\n";
  for (const ShelfIssue& issue : issues) {
    html += "<li><a href=\"" + issue.folder + "/index.html\">" + HtmlOfUtf8(issue.title) +
            "</a>, " + std::to_string(issue.entries.size()) + " entries";
    if (issue.reader)
      html += " (<a href=\"" + issue.folder + "/reader/index.html\">read it in the reader</a>)";
    html += "</li>\n";
  }
  html +=
      "</ul>\n</section>\n<section aria-labelledby=\"authors\">\n<h2 "
      "id=\"authors\">Authors</h2>\n" +
      CreditedList(authors) + "</section>\n";
  // Without any SAUCE group the section is left out, rather than shown as a heading over an empty
  // list.
  if (!groups.empty()) {
    html += "<section aria-labelledby=\"groups\">\n<h2 id=\"groups\">Groups</h2>\n" +
            CreditedList(groups) + "</section>\n";
  }
  html +=
      "<p><a href=\"catalogue.json\">The catalogue</a> (JSON: the issues, their entries, "
      "credits and files)</p>\n</main>\n<script src=\"search.js\" defer></script>\n</body>\n"
      "</html>\n";
  return html;
}

// The page lies in authors/ or groups/, one level below the shelf's root, so the style sheet, the
// link back and every entry's links start with "../". Entries appear in the order CreditedOf met
// them.
std::string CreditedPage(std::string_view shelf_title, const Credited& credited, Credit credit) {
  const std::string name = HtmlOfUtf8(credited.name);
  const std::string kind = credit == Credit::kAuthor ? "by" : "of the group";
  std::string html = PageHead(
      name + " · " + HtmlOfUtf8(shelf_title),
      "Every entry " + kind + " " + name + " on " + HtmlOfUtf8(shelf_title) + ".", "", "../");
  html += "<nav aria-label=\"Shelf\">\n<ul>\n<li><a href=\"../index.html\">" +
          HtmlOfUtf8(shelf_title) + ": the issues</a></li>\n</ul>\n</nav>\n<main>\n<h1>" + name +
          "</h1>\n<p>" + std::to_string(credited.entries.size()) +
          (credited.entries.size() == 1 ? " entry " : " entries ") + kind + " " + name +
          ":</p>\n<ol class=\"entries\">\n";
  for (const CreditedEntry& entry : credited.entries)
    html += EntryItem(*entry.issue, *entry.entry, "../");
  return html + "</ol>\n</main>\n</body>\n</html>\n";
}

// Titles go to QuotedString as plain UTF-8, without the HTML escaping the pages need. "reader" is
// null for an issue that has none, so tools can test it without looking for the file.
std::string Catalogue(std::string_view shelf_title, const std::vector<ShelfIssue>& issues,
                      const std::vector<Credited>& authors, const std::vector<Credited>& groups) {
  std::string json = "{\n  \"title\": " + QuotedString(shelf_title) + ",\n  \"issues\": [";
  for (std::size_t index = 0; index < issues.size(); ++index) {
    const ShelfIssue& issue = issues[index];
    json += std::string(index == 0 ? "\n" : ",\n") +
            "    {\"title\": " + QuotedString(issue.title) +
            ", \"folder\": " + QuotedString(issue.folder) +
            ", \"contents\": " + QuotedString(issue.folder + "/index.html") + ", \"reader\": " +
            (issue.reader ? QuotedString(issue.folder + "/reader/index.html") : "null") +
            ", \"entries\": [";
    for (std::size_t at = 0; at < issue.entries.size(); ++at)
      json += std::string(at == 0 ? "\n" : ",\n") + "      " + EntryJson(issue, issue.entries[at]);
    json += "\n    ]}";
  }
  json += "\n  ],\n  \"authors\": " + NamesJson(authors) + ",\n  \"groups\": " + NamesJson(groups) +
          "\n}\n";
  return json;
}

}  // namespace vel3::tools
