#pragma once
// The base of every window of the program. Controls are children named with their
// objectName; handlers are virtual methods. Loading runs onLoad once; every show and every
// return from a modal child runs onActivate; unload() runs onUnload, which may cancel.
#include <QWidget>

namespace vordan::forms {

class Form : public QWidget {
  Q_OBJECT

 public:
  explicit Form(const char* name, QWidget* parent = nullptr);
  ~Form() override;

  bool isLoaded() const { return loaded_; }
  // Runs onLoad the first time; later calls do nothing (Load Form). When onLoad throws,
  // the form stays unloaded.
  void load();
  void runActivate() { onActivate(); }
  // Unloads the form (Unload Me): onUnload may cancel; answers whether it unloaded. An
  // unloaded form is hidden, leaves the run time's active list and emits unloaded(); a
  // later load() runs onLoad again, while the controls keep their values (the widgets
  // live on), so onLoad sets whatever it relies on.
  bool unload();

  // The child control with this objectName; nullptr when there is none.
  template <class T>
  T* control(const char* name) const {
    return findChild<T*>(QString::fromLatin1(name));
  }

 signals:
  void unloaded();

 protected:
  virtual void onLoad() {}
  virtual void onActivate() {}
  virtual void onUnload(bool& cancel) { (void)cancel; }
  // The window's close button goes through unload(); a cancelled unload keeps it open.
  void closeEvent(QCloseEvent* event) override;

 private:
  bool loaded_ = false;
};

// True once the destruction of a form holding `control` has begun: what Qt still sends the
// controls of a dying window (the focus leaving it as it closes) must run no rule of theirs.
bool inDyingForm(const QWidget& control);

}  // namespace vordan::forms
