// Polish texts of the feedbackDialog family.

export const feedbackDialog = {
  title: 'Wyślij opinię',
  note:
    'Wyślij zgłoszenie błędu, skargę, pomysł lub prośbę o funkcję. Ten formularz nie dołącza automatycznie zawartości terminala, poleceń, tekstu ze schowka, ścieżek plików ani sekretów. Wysyła tylko to, co tu wpiszesz, oraz anonimowe metadane aplikacji, takie jak wersja, system operacyjny i ustawienia regionalne. Jeśli przy pierwszym uruchomieniu podano już adres e-mail do odpowiedzi, zostanie on tu użyty jako domyślny kontakt.',
  categories: {
    bugReport: 'Zgłoszenie błędu',
    featureRequest: 'Prośba o funkcję',
    uiIdea: 'Pomysł na interfejs',
    aiHelp: 'Skarga lub pomysł dotyczący Pomocy AI',
    performance: 'Problem z wydajnością',
    pricing: 'Uwagi dotyczące ceny',
    other: 'Inna skarga lub pomysł',
  },
  messagePlaceholder: 'Napisz, co poszło nie tak, czego Ci brakuje lub co chcesz zmienić.',
  unavailable: 'Opinie są tymczasowo niedostępne, ponieważ punkt końcowy opinii nie jest skonfigurowany.',
  sent: 'Opinia wysłana. Dziękujemy za zgłoszenie lub pomysł.',
  sendFailed: 'Nie można teraz wysłać opinii.',
  errors: {
    notConfigured: 'Punkt końcowy opinii nie jest teraz skonfigurowany.',
    emptyMessage: 'Dodaj wiadomość przed wysłaniem opinii.',
    requestFailed: 'Żądanie opinii nie powiodło się z kodem {{status}}.',
  },
};
