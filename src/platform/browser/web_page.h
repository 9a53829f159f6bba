#pragma once
// A web page on Qt WebEngine, for a window that lets a site run (its scripts, its sign-in)
// and then reads what the page shows: load an address, tell whether it is still loading,
// read the text of the element that has the focus. The page works without being shown; a
// window that wants it seen puts page() in a QWebEngineView of its own.
// The process must have called prepareWebEngine (engine_setup.h) before its QApplication.
#include <memory>
#include <optional>
#include <string>

class QWebEnginePage;

namespace vordan::browser {

class WebPage {
 public:
  WebPage();
  ~WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // Starts loading the address and returns at once; the load goes on in the event loop.
  // One load at a time: the caller waits while busy() before it navigates again.
  void navigate(const std::string& url);
  // True from navigate until the page has finished loading, or failed to.
  bool busy() const;
  // The text of the loaded document's active element: an input's or text area's value,
  // else the element's rendered text (innerText), UTF-8. Nothing before a page has loaded,
  // after a load that failed, when the document has no active element, or when the
  // engine does not answer within `timeoutMs` (the wait runs a local event loop).
  std::optional<std::string> activeElementText(int timeoutMs = 10000) const;

  // The engine's page, owned by this object: a view that shows it must go first.
  QWebEnginePage* page() const;

 private:
  struct Stato;
  std::unique_ptr<Stato> stato_;
};

}  // namespace vordan::browser
