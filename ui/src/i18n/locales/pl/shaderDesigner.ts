// Polish texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: 'Vibe coding shaderów',
  intro:
    'Poproś model o wygenerowanie kilku wariantów dla Laboratorium shaderów z kontekstem specyficznym dla Harrowmint: środowiskiem uruchomieniowym, zmiennymi uniform i potokiem postprocessingu terminala.',
  brief: 'Opis shadera',
  briefPlaceholder: 'powolny obrót beczki płynnie wychylający się w lewo i w prawo, delikatna poświata luminoforu, tekst ma pozostać czytelny...',
  note: 'Korzysta z dostawcy, modelu i opcjonalnego przebiegu autokorekty projektanta motywów z ustawień. Generator widzi bieżący kod shadera i dostępne zmienne uniform, dzięki czemu może zwrócić pełne shadery fragmentów zgodne z Harrowmint zamiast surowego kodu Shadertoy.',
  generate: 'Wygeneruj 3 warianty',
  generating: 'Generowanie wariantów...',
  loadVariant: 'Wczytaj wariant',
  saveVariant: 'Zapisz wariant',
  briefRequired: 'Przed wygenerowaniem shadera opisz efekt, jakiego oczekujesz.',
  generated_one:
    'Wygenerowano {{count}} wariant shadera. Jako pierwszy wczytano {{name}}, więc możesz przejrzeć pozostałe i zachować najlepszy.',
  generated_few:
    'Wygenerowano {{count}} warianty shadera. Jako pierwszy wczytano {{name}}, więc możesz przejrzeć pozostałe i zachować najlepszy.',
  generated_many:
    'Wygenerowano {{count}} wariantów shadera. Jako pierwszy wczytano {{name}}, więc możesz przejrzeć pozostałe i zachować najlepszy.',
  generated_other:
    'Wygenerowano {{count}} wariantu shadera. Jako pierwszy wczytano {{name}}, więc możesz przejrzeć pozostałe i zachować najlepszy.',
  generateFailed: 'Nie udało się teraz wygenerować shadera metodą vibe coding.',
};
