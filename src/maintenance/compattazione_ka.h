#pragma once
// The once-a-day compaction of the database file (CompattazioneKa), with a waiting window
// while it runs. No road of the program runs it yet; the start-up form may call it.
namespace vordan::maintenance {

// The captions of the waiting window, by the names of the controls that show them.
struct TestiAttesa {
  const char* titolo = "PRATOVEL - Compatt./Ripristino DB";
  const char* lblTitolo = "MANUTENZIONE FILE DATABASE";
  const char* Label4 = "Attendere...";
  const char* Panel_Attesa = "Compattazione/Ripristino DB in corso...";
};

// The waiting window: the start-up form may lend its own controls, tests record what is
// shown.
class AttesaCompattazione {
 public:
  virtual ~AttesaCompattazione() = default;
  virtual void mostra(const TestiAttesa& testi) = 0;
  virtual void nascondi() = 0;
};

// When today differs from the per-user setting Data_Ultima_Compattazione ("01/01/90" when
// missing): shows the waiting window, closes gConnessione, compacts gPercorsoDB (checked,
// then renamed over the file in one step), stores today's date and opens gDatabaseDAO
// exclusively. A failure shows "Compattazione - " number " - " description, leaves the file
// as it was and the date unchanged, and reopens gDatabaseDAO. No message on success.
void CompattazioneKa(AttesaCompattazione& attesa);
// The same with a small waiting window of its own, captions as above.
void CompattazioneKa();

}  // namespace vordan::maintenance
