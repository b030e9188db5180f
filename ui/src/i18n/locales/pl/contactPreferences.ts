// The optional reply e-mail dialog in Polish.

export const contactPreferences = {
  title: 'Opcjonalny e-mail do odpowiedzi',
  intro:
    'To jest opcjonalne. Zapisany e-mail pozwala Harrowmint odpowiadać na głosy na funkcje, dopytać o niejasne opinie albo skontaktować się w naprawdę ważnej sprawie. Nie chodzi o spam.',
  options: {
    importantOnly: {
      label: 'Tylko bardzo ważne sprawy',
      description: 'Mój e-mail posłuży tylko do odpowiedzi na opinie lub głosy, krytycznych spraw konta albo rzadkich, naprawdę istotnych komunikatów o produkcie.',
    },
    occasionalUpdates: {
      label: 'Okazjonalne wiadomości od Harrowmint są w porządku',
      description:
        'Możliwe są odpowiedzi na opinie i głosy, a przy dobrej okazji także okazjonalne e-maile o produkcie lub premierze.',
    },
    doNotShare: {
      label: 'Nie udostępniaj adresu e-mail',
      description:
        'Całkowicie pomiń e-mail. Możesz przegapić odpowiedzi na głosy, pytania doprecyzowujące opinie lub rzadkie informacje o dostępie do wydań.',
    },
  },
  status: {
    invalidEmail: 'Wpisz prawidłowy adres e-mail lub wybierz Nie udostępniaj adresu e-mail.',
    sharing: 'Ten e-mail może być przekazywany do przyszłych stron głosowania w serwisie Harrowmint i używany jako domyślny adres odpowiedzi w opiniach.',
    notSharing:
      'Żaden e-mail nie zostanie zapisany. Zachowujesz prywatność, ale możesz przegapić odpowiedzi na głosy, pytania doprecyzowujące lub rzadkie informacje o wydaniach.',
  },
  actions: {
    doNotShare: 'Nie udostępniaj e-maila',
    save: 'Zapisz wybór',
  },
  notifications: {
    invalidEmail: 'Podaj prawidłowy e-mail do odpowiedzi albo wybierz Nie udostępniaj adresu e-mail, jeśli chcesz to pominąć.',
    saved: 'Zapisano preferencje kontaktu dla tej instalacji.',
  },
};
