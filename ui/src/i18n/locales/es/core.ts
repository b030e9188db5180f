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
    'Harrowmint está usando la configuración predeterminada porque no se pudo leer tu archivo de configuración ({{error}}). El archivo se deja tal cual y los cambios no se guardan.',
  openAssistantFailed: 'No se pudo abrir Ayuda IA.',
  openSettingsFailed: 'No se pudo abrir Configuración.',
  openWebPageFailed: 'No se pudo abrir la página web.',
  webPageAddressOnly: 'Solo las direcciones http y https se abren en una ventana de página web.',
  webPageTitle: 'Página web',
  createWindowFailed: 'No se pudo crear la ventana: {{label}}',
};
