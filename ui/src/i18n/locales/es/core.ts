// Product name, window titles and the words dialogs share, in Spanish.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'Ayuda IA',
  settings: 'Configuración',
};

export const common = {
  continue: 'Continuar',
  systemDefault: 'Predeterminado del sistema',
  loading: 'Cargando...',
  cancel: 'Cancelar',
  save: 'Guardar',
  send: 'Enviar',
  category: 'Categoría',
  replyEmail: 'Correo de respuesta',
  message: 'Mensaje',
  settingsNotSavedTitle: 'No se guardó la configuración',
  settingsNotSavedMessage: 'No se pudo guardar tu configuración: {{error}}. Harrowmint lo intentará de nuevo con tu próximo cambio.',
  settingsUnreadableTitle: 'No se pudo leer la configuración',
  settingsUnreadableMessage:
    'Harrowmint se inició con la configuración predeterminada porque no se pudo leer {{path}} ({{error}}). No se pierde nada: cuando se guarde tu configuración por primera vez, ese archivo se conserva junto a ella como config.json.unreadable-<hora>.',
  settingsKeptTitle: 'Se conservó el archivo de configuración ilegible',
  settingsKeptMessage:
    'Tu configuración está guardada. El archivo que Harrowmint no pudo leer se conservó como {{path}}.',
  settingsResetTitle: 'Se restableció parte de la configuración',
  settingsResetMessage:
    'Estos ajustes de {{path}} tenían valores de un tipo incorrecto y ahora usan sus valores predeterminados: {{members}}. Cuando se guarde tu configuración por primera vez, ese archivo se conserva junto a ella como config.json.unreadable-<hora>.',
  settingsTooLargeTitle: 'La configuración es demasiado grande para guardarse',
  settingsTooLargeMessage:
    '{{path}} supera los 32 MiB que Harrowmint puede guardar, así que tus cambios se usan hasta que cierres Harrowmint, pero no se guardan.',
  openAssistantFailed: 'No se pudo abrir Ayuda IA.',
  openSettingsFailed: 'No se pudo abrir Configuración.',
  openWebPageFailed: 'No se pudo abrir la página web.',
  webPageAddressOnly: 'Solo las direcciones http y https se abren en una ventana de página web.',
  webPageTitle: 'Página web',
  createWindowFailed: 'No se pudo crear la ventana: {{label}}',
};
