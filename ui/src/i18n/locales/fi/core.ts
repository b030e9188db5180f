// Finnish product name, window titles and the words dialogs share.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'AI-apu',
  settings: 'Asetukset',
};

export const common = {
  continue: 'Jatka',
  systemDefault: 'Järjestelmän oletus',
  loading: 'Ladataan...',
  cancel: 'Peruuta',
  save: 'Tallenna',
  send: 'Lähetä',
  category: 'Luokka',
  replyEmail: 'Vastausosoite',
  message: 'Viesti',
  settingsNotSavedTitle: 'Asetuksia ei tallennettu',
  settingsNotSavedMessage: 'Asetuksia ei voitu tallentaa: {{error}}. Harrowmint yrittää uudelleen seuraavan muutoksen yhteydessä.',
  settingsUnreadableTitle: 'Asetuksia ei voitu lukea',
  settingsUnreadableMessage:
    'Harrowmint käynnistyi oletusasetuksilla, koska tiedostoa {{path}} ei voitu lukea ({{error}}). Mitään ei menetetä: kun asetukset tallennetaan ensimmäisen kerran, tiedosto säilytetään niiden vieressä nimellä config.json.unreadable-<aika>.',
  settingsKeptTitle: 'Lukukelvoton asetustiedosto säilytetty',
  settingsKeptMessage:
    'Asetukset on tallennettu. Tiedosto, jota Harrowmint ei voinut lukea, säilytettiin nimellä {{path}}.',
  settingsResetTitle: 'Joitakin asetuksia palautettiin',
  settingsResetMessage:
    'Näillä asetuksilla tiedostossa {{path}} oli väärän tyyppiset arvot, joten ne käyttävät nyt oletusarvojaan: {{members}}. Kun asetukset tallennetaan ensimmäisen kerran, tiedosto säilytetään niiden vieressä nimellä config.json.unreadable-<aika>.',
  settingsTooLargeTitle: 'Asetukset ovat liian suuret tallennettaviksi',
  settingsTooLargeMessage:
    '{{path}} on suurempi kuin 32 MiB, jonka Harrowmint pystyy tallentamaan, joten muutoksiasi käytetään Harrowmintin sulkemiseen asti, mutta niitä ei tallenneta.',
  openAssistantFailed: 'AI-apua ei voitu avata.',
  openSettingsFailed: 'Asetuksia ei voitu avata.',
  openWebPageFailed: 'Verkkosivua ei voitu avata.',
  webPageAddressOnly: 'Verkkosivuikkunassa avautuvat vain http- ja https-osoitteet.',
  webPageTitle: 'Verkkosivu',
  createWindowFailed: 'Ikkunan luominen epäonnistui: {{label}}',
};
